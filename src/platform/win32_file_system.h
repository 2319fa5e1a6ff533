// The file services on Windows: CreateFile and GetFileType, the file
// attributes, the volume and file index for identity, DeleteFile.
#ifndef DRUV_PLATFORM_WIN32_FILE_SYSTEM_H_
#define DRUV_PLATFORM_WIN32_FILE_SYSTEM_H_

#include "platform/file_system.h"

namespace druv {

class Win32FileSystem : public FileSystem {
 public:
  bool open_for_reading(const char* name, FileRule rule, InputFileSlot& slot) override;
  bool file_exists(const char* name) override;
  bool same_file(const char* first, const char* second) override;
  bool delete_file(const char* name) override;
  bool is_directory(const char* name) override;
};

}  // namespace druv

#endif  // DRUV_PLATFORM_WIN32_FILE_SYSTEM_H_
