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

// What a run came to beyond its result: why it was refused, or how the
// program ended once it ran.
struct RunOutcome {
  RunRefusal refusal = RunRefusal::NONE;
  ProgramEnd end;
};

// -1 when refused (line too long, memory short, no COMSPEC), 0 once the
// interpreter has run, otherwise the error code of starting it.  OUTCOME,
// when given, is told the rest.  Writes nothing in any case.
std::int16_t run_command(const char* line, RunOutcome* outcome = nullptr);

// Writes "Command line [LINE]\n", then runs LINE as run_command does.
std::int16_t echo_and_run(const char* line, RunOutcome* outcome = nullptr);

// True when a typed line read as READ may be run; otherwise writes why
// not.  A shell command cut short can do harm ("rm -r build-old" cut to
// "rm -r build"), and so can one whose stored text ends at a NUL byte.
bool line_may_run(LineRead read);

// Writes why the run of RESULT and OUTCOME did not happen, if it did not.
void report_not_run(std::int16_t result, const RunOutcome& outcome);

// Writes that the program of a run that happened failed, if it did.
void report_failure(std::int16_t result, const RunOutcome& outcome);

}  // namespace druv

#endif  // DRUV_CONSOLE_PROGRAM_RUNNER_H_
