// The file services DRUV needs, apart from the rest of the machine:
// opening a file for reading, the existence test of an output file, telling
// two names of one file, deleting a file, telling a directory, the names
// in a folder.  druv-check, which reads files and nothing else, implements
// only these.
#ifndef DRUV_PLATFORM_FILE_SYSTEM_H_
#define DRUV_PLATFORM_FILE_SYSTEM_H_

#include <cstddef>
#include <new>

#include "platform/text_stream.h"

namespace druv {

// What goes before a file name built as "DRIVE:NAME".  POSIX has no drives:
// "./" keeps the name in the current folder, where "/:NAME" would be at
// the root.  On Windows the drive is a real one.
#ifdef _WIN32
constexpr char DRIVE_NAME_PREFIX[] = "";
#else
constexpr char DRIVE_NAME_PREFIX[] = "./";
#endif

// Which files an open accepts.  The data files DRUV reads to their end must
// be regular files: a device or a FIFO there could feed it for ever.
enum class FileRule { NOT_A_DIRECTORY, REGULAR_ONLY };

// A file opened for reading; closed when the object goes away.
class InputFile : public ByteSource {
 public:
  ~InputFile() override = default;
};

// Room for one open file, in which a platform builds the file it opens, so
// that an open takes nothing from the heap.  Closes the file it holds when
// it goes away.
class InputFileSlot {
 public:
  InputFileSlot() = default;
  ~InputFileSlot() { close(); }
  InputFileSlot(const InputFileSlot&) = delete;
  InputFileSlot& operator=(const InputFileSlot&) = delete;

  // Closes what the slot holds and builds a FILE from ARGUMENTS in it.
  template <typename File, typename... Arguments>
  void place(Arguments... arguments) {
    static_assert(sizeof(File) <= SIZE && alignof(File) <= alignof(std::max_align_t),
                  "the file type must fit the slot");
    close();
    file_ = new (storage_) File(arguments...);
  }

  // The file held, or null.
  InputFile* get() const { return file_; }

  void close() {
    if (file_ == nullptr) return;
    file_->~InputFile();
    file_ = nullptr;
  }

 private:
  static constexpr std::size_t SIZE = 128;

  alignas(std::max_align_t) unsigned char storage_[SIZE];
  InputFile* file_ = nullptr;
};

// Told the entries of a folder, one at a time.
class FolderVisitor {
 public:
  virtual void entry(const char* name, bool is_folder) = 0;

 protected:
  ~FolderVisitor() = default;
};

class FileSystem {
 public:
  // Opens NAME into SLOT, closing what it held.  False, SLOT empty, when
  // NAME cannot be opened for reading, is a directory, or, under
  // REGULAR_ONLY, is not a regular file.
  virtual bool open_for_reading(const char* name, FileRule rule, InputFileSlot& slot) = 0;

  // True when a file NAME exists and is not a directory, readable or not.
  virtual bool file_exists(const char* name) = 0;

  // True when FIRST and SECOND name the same existing file, by any of its
  // names (a hard link, say).
  virtual bool same_file(const char* first, const char* second) = 0;

  // Removes the file NAME (never a directory); false when it could not.
  virtual bool delete_file(const char* name) = 0;

  // True when NAME is a directory.  DRUV never asks; druv-check does.
  virtual bool is_directory(const char* name) = 0;

  // Tells VISITOR the entries of FOLDER ("" for the current one, else
  // ending in '/'), for the line editor's completion.
  virtual void list_folder(const char* folder, FolderVisitor& visitor) = 0;

 protected:
  ~FileSystem() = default;
};

// The file system in use; set once at start-up, or by a test.
FileSystem& file_system();
void set_file_system(FileSystem* files);

// The file system of the machine DRUV was built for.
FileSystem& system_file_system();

}  // namespace druv

#endif  // DRUV_PLATFORM_FILE_SYSTEM_H_
