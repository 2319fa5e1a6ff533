#include "console/program_runner.h"

#include <cstring>
#include <memory>
#include <new>

#include "console/console_output.h"
#include "platform/platform.h"

namespace druv {

namespace {

constexpr std::size_t COMMAND_TAIL_SIZE = 128;
constexpr char INTERPRETER_SWITCH[] = "/C ";
constexpr std::size_t SWITCH_LENGTH = sizeof INTERPRETER_SWITCH - 1;
constexpr char CARRIAGE_RETURN = '\r';

static_assert(1 + SWITCH_LENGTH + MAX_COMMAND_LENGTH + 1 == COMMAND_TAIL_SIZE,
              "the longest line fills the command tail exactly");

bool enough_free_memory() { return platform().free_paragraphs() >= MIN_FREE_PARAGRAPHS; }

// Count byte, "/C ", the line, a carriage return.
void build_command_tail(unsigned char (&tail)[COMMAND_TAIL_SIZE], const char* line,
                        std::size_t length) {
  tail[0] = static_cast<unsigned char>(length + SWITCH_LENGTH);
  std::memcpy(tail + 1, INTERPRETER_SWITCH, SWITCH_LENGTH);
  std::memcpy(tail + 1 + SWITCH_LENGTH, line, length);
  tail[1 + SWITCH_LENGTH + length] = CARRIAGE_RETURN;
}

// A copy of the value of COMSPEC, or null when it is unset or no memory is left.
std::unique_ptr<char[]> copy_interpreter_path() {
  const char* value = platform().environment_value("COMSPEC");
  if (value == nullptr) return nullptr;
  std::size_t size = std::strlen(value) + 1;
  std::unique_ptr<char[]> copy(new (std::nothrow) char[size]);
  if (copy) std::memcpy(copy.get(), value, size);
  return copy;
}

}  // namespace

std::int16_t run_command(const char* line) {
  std::size_t length = std::strlen(line);
  if (length > MAX_COMMAND_LENGTH) return -1;
  if (!enough_free_memory()) return -1;
  unsigned char tail[COMMAND_TAIL_SIZE];
  build_command_tail(tail, line, length);
  std::unique_ptr<char[]> interpreter = copy_interpreter_path();
  if (!interpreter) return -1;
  // The child shares the console: what has been written must show first.
  platform().flush_console();
  return static_cast<std::int16_t>(platform().execute_program(interpreter.get(), tail));
}

std::int16_t echo_and_run(const char* line) {
  console_printf("Command line [%s]\n", line);
  return run_command(line);
}

}  // namespace druv
