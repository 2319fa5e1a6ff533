#include "console/program_runner.h"

#include <cstring>

#include "console/console_output.h"

namespace druv {

namespace {

constexpr char INTERPRETER_VARIABLE[] = "COMSPEC";

bool enough_free_memory() { return platform().free_paragraphs() >= MIN_FREE_PARAGRAPHS; }

RunResult refused(RunRefusal why) {
  RunResult run;
  run.refusal = why;
  return run;
}

}  // namespace

RunResult run_command(const char* line) {
  CommandTail tail;
  if (!build_command_tail(tail, line, std::strlen(line))) return refused(RunRefusal::LINE_TOO_LONG);
  if (!enough_free_memory()) return refused(RunRefusal::MEMORY_SHORT);
  // The value stays as it is until the next look-up, after the run.
  const char* interpreter = platform().environment_value(INTERPRETER_VARIABLE);
  if (interpreter == nullptr) return refused(RunRefusal::NO_INTERPRETER);
  // The child shares the console: what has been written must show first.
  platform().flush_console();
  RunResult run;
  run.start_error = platform().execute_program(interpreter, tail, run.end);
  return run;
}

RunResult echo_and_run(const char* line) {
  // A line of any length: written as it stands, not formatted.
  console_write("Command line [");
  console_write(line);
  console_write("]\n");
  return run_command(line);
}

bool line_may_run(LineRead read) {
  switch (read) {
    case LineRead::WHOLE: return true;
    case LineRead::CUT:
      console_printf("\n=> Line not run: longer than %d characters\n", LINE_LENGTH);
      return false;
    case LineRead::HOLDS_NUL:
      console_write("\n=> Line not run: it holds a NUL byte\n");
      return false;
  }
  return false;
}

void report_not_run(const RunResult& run) {
  if (run.ran()) return;
  switch (run.refusal) {
    case RunRefusal::LINE_TOO_LONG:
      console_printf("\n=> Command not run: longer than %d characters\n",
                     static_cast<int>(MAX_COMMAND_LENGTH));
      return;
    case RunRefusal::NO_INTERPRETER:
      console_printf("\n=> Command not run: %s is not set\n", INTERPRETER_VARIABLE);
      return;
    case RunRefusal::MEMORY_SHORT:
      console_write("\n=> Command not run: not enough free memory\n");
      return;
    case RunRefusal::NONE: break;
  }
  const char* interpreter = platform().environment_value(INTERPRETER_VARIABLE);
  // COMSPEC may be of any length: written as it stands, not formatted.
  console_write("\n=> Command not run: cannot start ");
  console_write(interpreter != nullptr ? interpreter : "");
  console_printf(" (error %d)\n", run.start_error);
}

void report_failure(const RunResult& run) {
  if (!run.ran()) return;
  const ProgramEnd& end = run.end;
  if (end.no_status != nullptr) {
    // Never taken for a success: the tool may well have failed.
    console_write("\n=> Command failed: no exit status (");
    console_write(end.no_status);
    console_write(")\n");
  } else if (end.signal != 0) {
    console_printf("\n=> Command failed: ended by signal %d\n", end.signal);
  } else if (end.exit_status != 0) {
    console_printf("\n=> Command failed: exit status %d\n", end.exit_status);
  }
}

}  // namespace druv
