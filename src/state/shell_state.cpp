/*
 * Defines the shared shell record and empties its texts; a reset leaves command_key alone.
 */
#include "state/shell_state.h"

namespace druv {

ShellState shell;

void reset_shell_state() {
  shell.input_name[0] = '\0';
  shell.output_name[0] = '\0';
  shell.command_line[0] = '\0';
  clear_option_table(shell.options);
}

}  // namespace druv
