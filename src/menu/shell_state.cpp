/*
 * Defines the shared shell record and its reset, and lets an opened stream register itself there
 * until its scope ends.
 */
#include "menu/shell_state.h"

namespace druv {

ShellState shell;

void reset_shell_state() {
  shell.input_name[0] = '\0';
  shell.output_name[0] = '\0';
  shell.command_line[0] = '\0';
  clear_option_table();
  shell.open_stream = nullptr;
}

OpenStream::OpenStream(const char* name)
    : file_(platform().open_for_reading(name)), text_(file_.get()) {
  if (file_) shell.open_stream = this;
}

OpenStream::~OpenStream() {
  // A stream registered since then keeps its place.
  if (shell.open_stream == this) shell.open_stream = nullptr;
}

}  // namespace druv
