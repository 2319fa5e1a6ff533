#include "console/program_runner.h"

#include <cstring>

#include "console/console_output.h"

namespace druv {

namespace {

constexpr char INTERPRETER_VARIABLE[] = "COMSPEC";

bool enough_free_memory() { return platform().free_paragraphs() >= MIN_FREE_PARAGRAPHS; }

std::int16_t refuse(RunOutcome& outcome, RunRefusal why) {
  outcome.refusal = why;
  return -1;
}

}  // namespace

std::int16_t run_command(const char* line, RunOutcome* outcome) {
  RunOutcome ignored;
  RunOutcome& told = outcome != nullptr ? *outcome : ignored;
  told = RunOutcome{};
  CommandTail tail;
  if (!build_command_tail(tail, line, std::strlen(line))) {
    return refuse(told, RunRefusal::LINE_TOO_LONG);
  }
  if (!enough_free_memory()) return refuse(told, RunRefusal::MEMORY_SHORT);
  // The value stays as it is until the next look-up, after the run.
  const char* interpreter = platform().environment_value(INTERPRETER_VARIABLE);
  if (interpreter == nullptr) return refuse(told, RunRefusal::NO_INTERPRETER);
  // The child shares the console: what has been written must show first.
  platform().flush_console();
  return static_cast<std::int16_t>(platform().execute_program(interpreter, tail, told.end));
}

std::int16_t echo_and_run(const char* line, RunOutcome* outcome) {
  // A line of any length: written as it stands, not formatted.
  console_write("Command line [");
  console_write(line);
  console_write("]\n");
  return run_command(line, outcome);
}

bool line_may_run(LineRead read) {
  switch (read) {
    case LineRead::WHOLE: return true;
    case LineRead::CUT:
      console_printf("\n=> Line not run: longer than %d characters\n", LINE_LENGTH);
      return false;
    case LineRead::HOLDS_NUL: console_write("\n=> Line not run: it holds a NUL byte\n"); return false;
  }
  return false;
}

void report_not_run(std::int16_t result, const RunOutcome& outcome) {
  if (result == 0) return;
  switch (outcome.refusal) {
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
  console_printf(" (error %d)\n", result);
}

void report_failure(std::int16_t result, const RunOutcome& outcome) {
  if (result != 0) return;
  if (outcome.end.no_status != nullptr) {
    // Never taken for a success: the tool may well have failed.
    console_write("\n=> Command failed: no exit status (");
    console_write(outcome.end.no_status);
    console_write(")\n");
  } else if (outcome.end.signal != 0) {
    console_printf("\n=> Command failed: ended by signal %d\n", outcome.end.signal);
  } else if (outcome.end.exit_status != 0) {
    console_printf("\n=> Command failed: exit status %d\n", outcome.end.exit_status);
  }
}

}  // namespace druv
