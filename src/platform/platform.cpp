#include "platform/platform.h"

#include "platform/file_system.h"

namespace druv {

namespace {
Platform* current_platform = nullptr;
FileSystem* current_file_system = nullptr;
}  // namespace

Platform& platform() { return *current_platform; }

void set_platform(Platform* platform) { current_platform = platform; }

FileSystem& file_system() { return *current_file_system; }

void set_file_system(FileSystem* files) { current_file_system = files; }

}  // namespace druv
