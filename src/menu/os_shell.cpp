#include "menu/os_shell.h"

#include "console/console_input.h"
#include "console/console_output.h"
#include "console/program_runner.h"
#include "state/shell_state.h"

namespace druv {

void os_command_shell() {
  console_write("\nOS command (<CR> return to DRUV): ");
  for (read_line(shell.command_line, LINE_LENGTH, 1); shell.command_line[0] != '\0';
       read_line(shell.command_line, LINE_LENGTH, 1)) {
    run_command(shell.command_line);
    console_write("System (<CR> to return)> ");
  }
}

}  // namespace druv
