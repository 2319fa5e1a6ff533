/*
 * Passes the file calls of the reading code to the machine's platform, each name first joined to
 * the checked directory.
 */
#include "check/check_platform.h"

#include <utility>

namespace druv {

std::string path_in_directory(const std::string& directory, const char* name) {
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

// Only a reference to the machine's platform is kept, so it must outlive this object.
CheckPlatform::CheckPlatform(std::string directory, Platform& machine)
    : directory_(std::move(directory)), machine_(machine) {}

bool CheckPlatform::open_for_reading(const char* name, FileRule rule, InputFileSlot& slot) {
  return machine_.open_for_reading(path_in_directory(directory_, name).c_str(), rule, slot);
}

bool CheckPlatform::file_exists(const char* name) {
  return machine_.file_exists(path_in_directory(directory_, name).c_str());
}

bool CheckPlatform::same_file(const char* first, const char* second) {
  // Both joined names are temporaries that last until the end of this statement, so the two
  // pointers hold throughout the call.
  return machine_.same_file(path_in_directory(directory_, first).c_str(),
                            path_in_directory(directory_, second).c_str());
}

bool CheckPlatform::is_directory(const char* name) {
  return machine_.is_directory(path_in_directory(directory_, name).c_str());
}

}  // namespace druv
