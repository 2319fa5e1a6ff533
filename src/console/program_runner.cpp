#include "console/program_runner.h"

#include <cstring>
#include <memory>
#include <new>

#include "console/console_output.h"

namespace druv {

namespace {

constexpr char INTERPRETER_VARIABLE[] = "COMSPEC";

bool enough_free_memory() { return platform().free_paragraphs() >= MIN_FREE_PARAGRAPHS; }

// A copy of the value of COMSPEC, or null when it is unset or no memory is left.
std::unique_ptr<char[]> copy_interpreter_path() {
  const char* value = platform().environment_value(INTERPRETER_VARIABLE);
  if (value == nullptr) return nullptr;
  std::size_t size = std::strlen(value) + 1;
  std::unique_ptr<char[]> copy(new (std::nothrow) char[size]);
  if (copy) std::memcpy(copy.get(), value, size);
  return copy;
}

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
  std::unique_ptr<char[]> interpreter = copy_interpreter_path();
  if (!interpreter) return refuse(told, RunRefusal::NO_INTERPRETER);
  // The child shares the console: what has been written must show first.
  platform().flush_console();
  return static_cast<std::int16_t>(platform().execute_program(interpreter.get(), tail, told.end));
}

std::int16_t echo_and_run(const char* line, RunOutcome* outcome) {
  console_printf("Command line [%s]\n", line);
  return run_command(line, outcome);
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
    case RunRefusal::NONE:
      break;
  }
  const char* interpreter = platform().environment_value(INTERPRETER_VARIABLE);
  console_printf("\n=> Command not run: cannot start %s (error %d)\n",
                 interpreter != nullptr ? interpreter : "", result);
}

void report_failure(std::int16_t result, const RunOutcome& outcome) {
  if (result != 0) return;
  if (outcome.end.signal != 0) {
    console_printf("\n=> Command failed: ended by signal %d\n", outcome.end.signal);
  } else if (outcome.end.exit_status != 0) {
    console_printf("\n=> Command failed: exit status %d\n", outcome.end.exit_status);
  }
}

}  // namespace druv
