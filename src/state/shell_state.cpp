#include "state/shell_state.h"

namespace druv {

ShellState shell;

void reset_shell_state() {
  shell.input_name[0] = '\0';
  shell.output_name[0] = '\0';
  shell.command_line[0] = '\0';
  clear_option_table(shell.options);
  shell.open_stream = nullptr;
}

OpenStream::OpenStream(const char* name, FileRule rule) : file_(name, rule) {
  if (file_.is_open()) shell.open_stream = this;
}

OpenStream::~OpenStream() {
  if (shell.open_stream == this) shell.open_stream = nullptr;
}

}  // namespace druv
