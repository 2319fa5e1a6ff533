// The machine services DRUV needs, but for the files (file_system.h):
// console bytes and the terminal to edit lines at, the BIOS video page,
// free memory, the environment and program execution.  The system's code
// talks only to this interface; POSIX, Win32 and the test double
// implement it.
#ifndef DRUV_PLATFORM_PLATFORM_H_
#define DRUV_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>

#include "platform/command_tail.h"
#include "platform/history_file.h"
#include "platform/output_buffer.h"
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

class Platform {
 public:
  // CONSOLE takes the console output, collected as OutputBuffer does with
  // CAPACITY.
  explicit Platform(OutputSink& console, std::size_t capacity = OutputBuffer::SIZE)
      : console_(console, capacity) {}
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
  // The file of the R lines kept from one run to the next, or null.
  virtual HistoryFile* history_file() = 0;

  // Console output: bytes for standard error, collected until flushed.
  // Every write goes here, so it costs no call of its own.
  void write_console(const char* data, std::size_t length) { console_.write(data, length); }
  // LENGTH bytes of DATA and a CR LF.
  void write_console_line(const char* data, std::size_t length) {
    console_.write_line(data, length);
  }
  virtual void flush_console() { console_.flush(); }
  // Takes out of the console output not yet written what follows its last
  // newline, into LINE as a string: the start of the screen line that the
  // line editor draws as its prompt.  True when that starts a screen line:
  // a newline came before it, and no program has written since.
  virtual bool take_unfinished_console_line(OutputBuffer::UnfinishedLine& line) {
    return console_.take_unfinished_line(line);
  }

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

  // Ends the program with STATUS; only end_program calls it.
  [[noreturn]] virtual void exit_program(int status) = 0;

 protected:
  OutputBuffer console_;
};

// The platform in use; set once at start-up, or by a test.
Platform& platform();
void set_platform(Platform* platform);

// The platform of the machine DRUV was built for.
Platform& system_platform();

// Flushes the console output and ends the program with STATUS: the one way
// out of DRUV, for the E command, the end of input, the internal errors
// and a failure to read standard input.
[[noreturn]] void end_program(int status);

// Ends the program with status 2 after saying that standard input cannot
// be read, and why (REASON), alike on every platform.
[[noreturn]] void end_on_read_error(const char* reason);

// Writes all of DATA to standard output at once, each "\n" as the system's
// text files end a line.  DRUV writes there only for --help and --version.
void write_standard_output(const char* data, std::size_t length);

}  // namespace druv

#endif  // DRUV_PLATFORM_PLATFORM_H_
