/*
 * Puts the checked directory in front of each file name and passes the call on to the machine's
 * file system, so reading code that opens files by bare name works on the directory being checked.
 */
#include "check/check_file_system.h"

#include <utility>

namespace druv {

std::string path_in_directory(const std::string& directory, const char* name) {
  // An empty directory adds no '/', which would make the name one at the root.
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

CheckFileSystem::CheckFileSystem(std::string directory, FileSystem& machine)
    : directory_(std::move(directory)), machine_(machine) {}

bool CheckFileSystem::open_for_reading(const char* name, FileRule rule, InputFileSlot& slot) {
  return machine_.open_for_reading(in_directory(name).c_str(), rule, slot);
}

bool CheckFileSystem::file_exists(const char* name) {
  return machine_.file_exists(in_directory(name).c_str());
}

bool CheckFileSystem::same_file(const char* first, const char* second) {
  return machine_.same_file(in_directory(first).c_str(), in_directory(second).c_str());
}

bool CheckFileSystem::is_directory(const char* name) {
  return machine_.is_directory(in_directory(name).c_str());
}

}  // namespace druv
