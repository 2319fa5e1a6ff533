#include "menu/os_shell.h"

#include "console/console_input.h"
#include "console/console_output.h"
#include "console/program_runner.h"
#include "state/shell_state.h"

namespace druv {

namespace {

// Runs LINE, typed, unless it came in cut or holding a NUL.
void run_typed_line(const char* line, LineRead read) {
  if (!line_may_run(read)) return;
  report_not_run(run_command(line));
}

LineRead read_command_line(char (&line)[COMMAND_LINE_SIZE]) {
  return read_line(line, LINE_LENGTH, ReadMode::WHOLE_LINE, LineKind::COMMAND);
}

}  // namespace

void os_command_shell() {
  char(&line)[COMMAND_LINE_SIZE] = shell.command_line;
  console_write("\nOS command (<CR> return to DRUV): ");
  // A line whose first byte is a NUL reads as empty, yet is no empty line.
  for (LineRead read = read_command_line(line); line[0] != '\0' || read != LineRead::WHOLE;
       read = read_command_line(line)) {
    run_typed_line(line, read);
    console_write("System (<CR> to return)> ");
  }
}

}  // namespace druv
