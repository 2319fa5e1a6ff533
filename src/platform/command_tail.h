// The DOS command tail that hands one line to the command interpreter: a
// count byte, "/C ", the line and a carriage return, 128 bytes in all.  It
// is built here and taken apart here, by every platform and by the tests.
#ifndef DRUV_PLATFORM_COMMAND_TAIL_H_
#define DRUV_PLATFORM_COMMAND_TAIL_H_

#include <cstddef>

namespace druv {

constexpr std::size_t MAX_COMMAND_LENGTH = 123;
constexpr std::size_t COMMAND_TAIL_SIZE = 128;

struct CommandTail {
  unsigned char bytes[COMMAND_TAIL_SIZE];
};

// What a tail carries: the switch word ("/C") and the line after "/C ".
struct CommandTailParts {
  const char* switch_word;
  std::size_t switch_length;
  const char* line;
  std::size_t line_length;
};

// Fills TAIL with LINE; false, TAIL untouched, when LINE is longer than
// MAX_COMMAND_LENGTH.
bool build_command_tail(CommandTail& tail, const char* line, std::size_t length);

// The parts of a well-formed tail.
CommandTailParts split_command_tail(const CommandTail& tail);

}  // namespace druv

#endif  // DRUV_PLATFORM_COMMAND_TAIL_H_
