/*
 * Checks how a command line is packed into the DOS command tail and split back into switch and
 * line: the bytes are compared whole, so count, switch, space and closing carriage return are all
 * pinned.
 */
#include "platform/command_tail.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_platform.h"

namespace druv {
namespace {

std::string bytes_of(const CommandTail& tail) { return command_tail_bytes(tail); }

TEST(CommandTailTest, HoldsCountSwitchLineAndCarriageReturn) {
  CommandTail tail;
  ASSERT_TRUE(build_command_tail(tail, "dir /w", 6));
  // The count takes in "/C " and the line but not the carriage return: 3 + 6 = 9.
  EXPECT_EQ(bytes_of(tail), std::string("\x09/C dir /w\r"));
  CommandTailParts parts = split_command_tail(tail);
  EXPECT_EQ(std::string(parts.switch_word, parts.switch_length), "/C");
  EXPECT_EQ(std::string(parts.line, parts.line_length), "dir /w");
}

TEST(CommandTailTest, TakesLinesUpTo123CharactersAndNoLonger) {
  CommandTail tail;
  ASSERT_TRUE(build_command_tail(tail, "", 0));
  EXPECT_EQ(bytes_of(tail), std::string("\x03/C \r"));
  EXPECT_EQ(split_command_tail(tail).line_length, 0u);

  std::string longest(123, 'x');
  ASSERT_TRUE(build_command_tail(tail, longest.data(), longest.size()));
  // The longest line fills the array: one count byte, 3 + 123 = 126 (0x7e) counted, one carriage
  // return.
  EXPECT_EQ(bytes_of(tail).size(), sizeof tail.bytes);
  EXPECT_EQ(tail.bytes[sizeof tail.bytes - 1], '\r');

  std::string too_long(124, 'y');
  EXPECT_FALSE(build_command_tail(tail, too_long.data(), too_long.size()));
  EXPECT_EQ(bytes_of(tail), std::string("\x7e/C ") + longest + "\r") << "left as it was";
}

}  // namespace
}  // namespace druv
