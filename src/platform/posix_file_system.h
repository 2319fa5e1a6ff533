// The file services on POSIX: open(2) and fstat(2), stat(2) for the
// existence and identity tests, unlink(2) for a file, never a directory.
#ifndef DRUV_PLATFORM_POSIX_FILE_SYSTEM_H_
#define DRUV_PLATFORM_POSIX_FILE_SYSTEM_H_

#include "platform/file_system.h"

namespace druv {

class PosixFileSystem : public FileSystem {
 public:
  bool open_for_reading(const char* name, FileRule rule, InputFileSlot& slot) override;
  bool file_exists(const char* name) override;
  bool same_file(const char* first, const char* second) override;
  bool delete_file(const char* name) override;
  bool is_directory(const char* name) override;
};

}  // namespace druv

#endif  // DRUV_PLATFORM_POSIX_FILE_SYSTEM_H_
