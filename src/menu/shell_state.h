// The one global record that every part of DRUV works on.
#ifndef DRUV_MENU_SHELL_STATE_H_
#define DRUV_MENU_SHELL_STATE_H_

#include <memory>

#include "console/console_input.h"
#include "options/option_table.h"
#include "platform/platform.h"

namespace druv {

constexpr int COMMAND_LINE_SIZE = 256;
constexpr int FILE_NAME_SIZE = LINE_LENGTH + 1;

class OpenStream;

struct ShellState {
  char command_key;
  char command_line[COMMAND_LINE_SIZE];
  char input_name[FILE_NAME_SIZE];
  char output_name[FILE_NAME_SIZE];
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
  explicit OpenStream(const char* name);
  ~OpenStream();
  OpenStream(const OpenStream&) = delete;
  OpenStream& operator=(const OpenStream&) = delete;

  bool is_open() const { return file_ != nullptr; }
  TextStream& text() { return text_; }

 private:
  std::unique_ptr<InputFile> file_;
  TextStream text_;
};

}  // namespace druv

#endif  // DRUV_MENU_SHELL_STATE_H_
