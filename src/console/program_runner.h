// Runs one command line through the command interpreter named by COMSPEC.
#ifndef DRUV_CONSOLE_PROGRAM_RUNNER_H_
#define DRUV_CONSOLE_PROGRAM_RUNNER_H_

#include <cstdint>

namespace druv {

constexpr int MAX_COMMAND_LENGTH = 123;
constexpr std::uint32_t MIN_FREE_PARAGRAPHS = 0x440;

// -1 when refused (line too long, memory short, no COMSPEC), 0 once the
// interpreter has run, otherwise the error code of starting it.  Writes
// nothing in any case.
std::int16_t run_command(const char* line);

// Writes "Command line [LINE]\n", then runs LINE as run_command does.
std::int16_t echo_and_run(const char* line);

}  // namespace druv

#endif  // DRUV_CONSOLE_PROGRAM_RUNNER_H_
