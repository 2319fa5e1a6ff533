/*
 * Opens, compares, tests and deletes files by name through the ANSI Win32 calls. open_for_reading
 * hands its handle to a Win32InputFile in the caller's slot; reads go through that object, and its
 * destructor closes the handle. The yes-or-no tests look at attributes alone, while same_file has
 * to open both names. No call depends on an earlier one.
 */
#include "platform/system_file_system.h"

#include <windows.h>

namespace druv {

namespace {

class Win32InputFile : public InputFile {
 public:
  explicit Win32InputFile(HANDLE handle) : handle_(handle) {}
  ~Win32InputFile() override { CloseHandle(handle_); }

  std::size_t read(unsigned char* buffer, std::size_t size) override {
    DWORD got = 0;
    // ReadFile counts in a DWORD, so the size is capped before the cast: a request for 100000
    // bytes asks for 65536. A short count is therefore normal, and the caller reads again for the
    // rest.
    DWORD chunk = size > 0x10000 ? 0x10000 : static_cast<DWORD>(size);
    // A read error ends the file like its end does.
    if (!ReadFile(handle_, buffer, chunk, &got, nullptr)) return 0;
    return got;
  }

 private:
  HANDLE handle_;
};

}  // namespace

bool SystemFileSystem::open_for_reading(const char* name, FileRule rule, InputFileSlot& slot) {
  slot.close();
  DWORD attributes = GetFileAttributesA(name);
  // A name whose attributes cannot be read is not refused here; CreateFileA decides about it.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return false;
  }
  HANDLE handle = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  // A device (NUL, CON, a serial port) is no data file.
  if (rule == FileRule::REGULAR_ONLY && GetFileType(handle) != FILE_TYPE_DISK) {
    // No Win32InputFile owns the handle yet, so nothing else would close it.
    CloseHandle(handle);
    return false;
  }
  slot.place<Win32InputFile>(handle);
  return true;
}

namespace {
// The volume and the file index of NAME, which tell one file by any name.
bool file_identity(const char* name, BY_HANDLE_FILE_INFORMATION& information) {
  // Access 0 asks for metadata and not for data, and FILE_FLAG_BACKUP_SEMANTICS lets a directory
  // be opened too.
  HANDLE handle = CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  bool known = GetFileInformationByHandle(handle, &information) != 0;
  CloseHandle(handle);
  return known;
}
}  // namespace

bool SystemFileSystem::file_exists(const char* name) {
  DWORD attributes = GetFileAttributesA(name);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool SystemFileSystem::same_file(const char* first, const char* second) {
  BY_HANDLE_FILE_INFORMATION one;
  BY_HANDLE_FILE_INFORMATION other;
  // A name that cannot be opened makes the answer false, so an output file not yet created matches
  // no input.
  return file_identity(first, one) && file_identity(second, other) &&
         one.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
         one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
}

bool SystemFileSystem::delete_file(const char* name) { return DeleteFileA(name) != 0; }

bool SystemFileSystem::is_directory(const char* name) {
  DWORD attributes = GetFileAttributesA(name);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The Windows console edits its lines itself: no completion asks.
void SystemFileSystem::list_folder(const char*, FolderVisitor&) {}

FileSystem& system_file_system() {
  static SystemFileSystem win32;
  return win32;
}

}  // namespace druv
