// The file services of the machine DRUV was built for: open(2), fstat(2),
// stat(2), unlink(2) and readdir(3) on POSIX (posix_file_system.cpp);
// CreateFile, GetFileType, the file attributes and DeleteFile on Windows
// (win32_file_system.cpp).  A directory is never opened nor deleted.
#ifndef DRUV_PLATFORM_SYSTEM_FILE_SYSTEM_H_
#define DRUV_PLATFORM_SYSTEM_FILE_SYSTEM_H_

#include "platform/file_system.h"

namespace druv {

class SystemFileSystem : public FileSystem {
 public:
  bool open_for_reading(const char* name, FileRule rule, InputFileSlot& slot) override;
  bool file_exists(const char* name) override;
  bool same_file(const char* first, const char* second) override;
  bool delete_file(const char* name) override;
  bool is_directory(const char* name) override;
  void list_folder(const char* folder, FolderVisitor& visitor) override;
};

}  // namespace druv

#endif  // DRUV_PLATFORM_SYSTEM_FILE_SYSTEM_H_
