#include "menu/os_shell.h"

#include "console/console_input.h"
#include "console/console_output.h"
#include "console/program_runner.h"
#include "state/shell_state.h"

namespace druv {

namespace {

// A cut shell command can do harm ("rm -r build-old" cut to "rm -r build"),
// so a line that did not fit runs not at all.
void run_whole_line(bool whole) {
  if (!whole) {
    console_printf("\n=> Line not run: longer than %d characters\n", LINE_LENGTH);
    return;
  }
  RunOutcome outcome;
  report_not_run(run_command(shell.command_line, &outcome), outcome);
}

}  // namespace

void os_command_shell() {
  console_write("\nOS command (<CR> return to DRUV): ");
  for (bool whole = read_line(shell.command_line, LINE_LENGTH, 1, LineKind::COMMAND);
       shell.command_line[0] != '\0';
       whole = read_line(shell.command_line, LINE_LENGTH, 1, LineKind::COMMAND)) {
    run_whole_line(whole);
    console_write("System (<CR> to return)> ");
  }
}

}  // namespace druv
