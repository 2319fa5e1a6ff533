/*
 * Writes a line into a tail and finds it again by the same offsets; the parts handed back point
 * into the tail, without a terminator, and last only as long as it does.
 */
#include "platform/command_tail.h"

#include <cstring>

namespace druv {

namespace {

constexpr char INTERPRETER_SWITCH[] = "/C ";
constexpr std::size_t SWITCH_LENGTH = sizeof INTERPRETER_SWITCH - 1;
constexpr std::size_t SWITCH_WORD_LENGTH = SWITCH_LENGTH - 1;  // without its blank
constexpr unsigned char CARRIAGE_RETURN = '\r';

static_assert(1 + SWITCH_LENGTH + MAX_COMMAND_LENGTH + 1 == COMMAND_TAIL_SIZE,
              "the longest line fills the command tail exactly");

}  // namespace

bool build_command_tail(CommandTail& tail, const char* line, std::size_t length) {
  if (length > MAX_COMMAND_LENGTH) return false;
  // The count covers the switch but not the carriage return: 8 for a line of 5, at most 126.
  tail.bytes[0] = static_cast<unsigned char>(SWITCH_LENGTH + length);
  std::memcpy(tail.bytes + 1, INTERPRETER_SWITCH, SWITCH_LENGTH);
  std::memcpy(tail.bytes + 1 + SWITCH_LENGTH, line, length);
  tail.bytes[1 + SWITCH_LENGTH + length] = CARRIAGE_RETURN;
  return true;
}

CommandTailParts split_command_tail(const CommandTail& tail) {
  const char* text = reinterpret_cast<const char*>(tail.bytes + 1);
  std::size_t text_length = tail.bytes[0];
  // A count below 3 would wrap the unsigned subtraction round to a huge length, so it gives an
  // empty line.
  std::size_t line_length = text_length > SWITCH_LENGTH ? text_length - SWITCH_LENGTH : 0;
  return {text, SWITCH_WORD_LENGTH, text + SWITCH_LENGTH, line_length};
}

}  // namespace druv
