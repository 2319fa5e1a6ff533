// Runs one command line through the command interpreter named by COMSPEC.
#ifndef DRUV_CONSOLE_PROGRAM_RUNNER_H_
#define DRUV_CONSOLE_PROGRAM_RUNNER_H_

#include <cstdint>

#include "console/console_input.h"
#include "platform/command_tail.h"
#include "platform/platform.h"

namespace druv {

constexpr std::uint32_t MIN_FREE_PARAGRAPHS = 0x440;

// Why a line was not handed to the interpreter.
enum class RunRefusal { NONE, LINE_TOO_LONG, NO_INTERPRETER, MEMORY_SHORT };

// What a run came to: refused (and why), its interpreter not started (the
// DOS EXEC error code), or run, and how the program ended.
struct RunResult {
  RunRefusal refusal = RunRefusal::NONE;
  int start_error = 0;
  ProgramEnd end;

  bool ran() const { return refusal == RunRefusal::NONE && start_error == 0; }
  // The design's small integer: -1 refused, 0 run, else the error code.
  std::int16_t code() const {
    return refusal != RunRefusal::NONE ? -1 : static_cast<std::int16_t>(start_error);
  }
};

// Runs LINE through COMSPEC /C, refused when it is too long, memory is
// short or COMSPEC is not set.  Writes nothing in any case.
RunResult run_command(const char* line);

// Writes "Command line [LINE]\n", then runs LINE as run_command does.
RunResult echo_and_run(const char* line);

// True when a typed line read as READ may be run; otherwise writes why
// not.  A shell command cut short can do harm ("rm -r build-old" cut to
// "rm -r build"), and so can one whose stored text ends at a NUL byte.
bool line_may_run(LineRead read);

// Writes why the run did not happen, if it did not.
void report_not_run(const RunResult& run);

// Writes that the program of a run that happened failed, if it did.
void report_failure(const RunResult& run);

}  // namespace druv

#endif  // DRUV_CONSOLE_PROGRAM_RUNNER_H_
