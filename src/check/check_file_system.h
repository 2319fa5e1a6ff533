// The files druv-check runs DRUV's reading code on: those of the directory
// being checked, opened through the machine's file system.
#ifndef DRUV_CHECK_CHECK_FILE_SYSTEM_H_
#define DRUV_CHECK_CHECK_FILE_SYSTEM_H_

#include <string>

#include "platform/file_system.h"

namespace druv {

// NAME in DIRECTORY: "DIRECTORY/NAME", or NAME alone for an empty DIRECTORY.
std::string path_in_directory(const std::string& directory, const char* name);

class CheckFileSystem : public FileSystem {
 public:
  // Opens files in DIRECTORY through MACHINE, the machine's file system.
  CheckFileSystem(std::string directory, FileSystem& machine);

  bool open_for_reading(const char* name, FileRule rule, InputFileSlot& slot) override;
  bool file_exists(const char* name) override;
  bool same_file(const char* first, const char* second) override;
  // druv-check deletes nothing.
  bool delete_file(const char*) override { return false; }
  bool is_directory(const char* name) override;
  // druv-check completes no names.
  void list_folder(const char*, FolderVisitor&) override {}

 private:
  std::string in_directory(const char* name) const { return path_in_directory(directory_, name); }

  std::string directory_;
  FileSystem& machine_;
};

}  // namespace druv

#endif  // DRUV_CHECK_CHECK_FILE_SYSTEM_H_
