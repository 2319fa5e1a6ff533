// The one global record that every part of DRUV works on.
#ifndef DRUV_STATE_SHELL_STATE_H_
#define DRUV_STATE_SHELL_STATE_H_

#include "console/console_input.h"
#include "platform/text_file.h"
#include "state/option_table.h"

namespace druv {

constexpr int COMMAND_LINE_SIZE = 256;
constexpr int FILE_NAME_SIZE = LINE_LENGTH + 1;

// A file name or a typed answer: 80 characters and the terminator.
using FileName = char[FILE_NAME_SIZE];

class OpenStream;

struct ShellState {
  char command_key;
  char command_line[COMMAND_LINE_SIZE];
  FileName input_name;
  FileName output_name;
  OptionTable options;
  OpenStream* open_stream;
};

extern ShellState shell;

// Empties the names, the command line and every option slot.
void reset_shell_state();

// Opens a file for reading as the shell's one open stream and closes it,
// clearing open_stream, when it goes out of scope.
class OpenStream {
 public:
  OpenStream(const char* name, FileRule rule);
  ~OpenStream();
  OpenStream(const OpenStream&) = delete;
  OpenStream& operator=(const OpenStream&) = delete;

  bool is_open() const { return file_.is_open(); }
  TextStream& text() { return file_.text(); }

 private:
  TextFile file_;
};

}  // namespace druv

#endif  // DRUV_STATE_SHELL_STATE_H_
