// The machine services DRUV needs: console bytes and the terminal to edit
// lines at, the BIOS video page, free memory, the environment, program
// execution and files.  The system's code talks only to this interface;
// POSIX, Win32, druv-check's and the test doubles implement it.
#ifndef DRUV_PLATFORM_PLATFORM_H_
#define DRUV_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <new>

#include "platform/command_tail.h"
#include "platform/terminal.h"
#include "platform/text_stream.h"

namespace druv {

// A row and a column of the 80 x 25 text page, both counted from 0.
struct CursorPosition {
  std::uint8_t row;
  std::uint8_t column;
};

// How a program that ran ended: its exit status, or the signal that ended it.
struct ProgramEnd {
  int exit_status = 0;
  int signal = 0;  // 0 unless a signal ended the program
  // Why the wait for the program gave no status, or null when it did: then
  // how it ended is not known.  Static text, good until the next run.
  const char* no_status = nullptr;
};

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLUMNS = 80;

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

class Platform {
 public:
  Platform() = default;
  virtual ~Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // One byte of standard input, 0 to 255, or -1 at its end; read one at a
  // time, so that a program started later reads what follows.
  virtual int read_console_byte() = 0;

  // The terminal to edit lines at, or null when standard input and standard
  // error are no terminal, or editing is off (DRUV_NO_EDIT=1, TERM unset or
  // "dumb"), or the console edits its lines itself.
  virtual Terminal* terminal() = 0;

  // Console output: bytes for standard error, collected until flushed.
  virtual void write_console(const char* data, std::size_t length) = 0;
  virtual void flush_console() = 0;

  // BIOS video functions 02h, 03h and 0Ah on page 0.  Writing blanks
  // changes neither the cursor nor the attributes.
  virtual void set_cursor_position(CursorPosition position) = 0;
  virtual CursorPosition cursor_position() = 0;
  virtual void write_blanks_at_cursor(unsigned count) = 0;

  // Largest block of free memory, in 16-byte paragraphs; 0xFFF0 or more
  // stands for a request that would be granted.
  virtual std::uint32_t free_paragraphs() = 0;

  // The value of the variable NAME, or null when it is not set.
  virtual const char* environment_value(const char* name) = 0;

  // Runs the program at PATH with TAIL and waits for it.  0 once the program
  // has run, with END telling how it ended; otherwise the DOS EXEC error code.
  virtual int execute_program(const char* path, const CommandTail& tail, ProgramEnd& end) = 0;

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

  // Ends the program with STATUS.  The console has been flushed already.
  [[noreturn]] virtual void exit_program(int status) = 0;
};

// The platform in use; set once at start-up, or by a test.
Platform& platform();
void set_platform(Platform* platform);

// The platform of the machine DRUV was built for.
Platform& system_platform();

// Writes all of DATA to standard output at once, each "\n" as the system's
// text files end a line.  DRUV writes there only for --help and --version.
void write_standard_output(const char* data, std::size_t length);

}  // namespace druv

#endif  // DRUV_PLATFORM_PLATFORM_H_
