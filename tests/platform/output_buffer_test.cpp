#include "platform/output_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace druv {
namespace {

std::string sunk;

class Sink : public OutputSink {
 public:
  void write_out(const char* data, std::size_t length) override { sunk.append(data, length); }
} sink;

// The prompt a line editor draws is what follows the last newline held;
// the rest goes out as before.
TEST(OutputBufferTest, UnfinishedLineIsTakenOutAndTheRestFlushed) {
  struct Case {
    std::string written;
    std::string flushed;
    std::string taken;
  } cases[] = {
      {"menu\r\n\r\nEnter Command: ", "menu\r\n\r\n", "Enter Command: "},
      {"System (<CR> to return)> ", "", "System (<CR> to return)> "},
      {"lines\r\n", "lines\r\n", ""},
      {"", "", ""},
      {"a\nb\nc", "a\nb\n", "c"},
  };
  for (const Case& c : cases) {
    sunk.clear();
    OutputBuffer buffer(sink);
    buffer.write(c.written.data(), c.written.size());
    OutputBuffer::UnfinishedLine taken;
    buffer.take_unfinished_line(taken);
    EXPECT_EQ(std::string(taken), c.taken) << c.written;
    buffer.flush();
    EXPECT_EQ(sunk, c.flushed) << c.written;
  }
}

// With no room, as the test double has it, each write goes out at once.
TEST(OutputBufferTest, WithoutRoomEveryWriteGoesOutAtOnce) {
  sunk.clear();
  OutputBuffer buffer(sink, 0);
  for (const char* piece : {"a", "\r\n", "longer text", ""}) {
    buffer.write(piece, std::strlen(piece));
    EXPECT_EQ(sunk.substr(sunk.size() - std::strlen(piece)), piece);
  }
  EXPECT_EQ(sunk, "a\r\nlonger text");
}

}  // namespace
}  // namespace druv
