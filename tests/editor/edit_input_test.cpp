// A paste's text split into lines at CR LF, CR or LF, each kept as text
// for a prompt; a line past its room, or past the room of all lines, is
// too long and never cut short into a line that looks whole.
#include "editor/edit_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/line_reader.h"

namespace druv {
namespace {

// The lines waiting in PASTED: a line without its end ends with '|', one
// too long starts with '!'.
std::vector<std::string> lines_of(PastedLines& pasted) {
  std::vector<std::string> lines;
  while (!pasted.empty()) {
    PastedLines::Line line = pasted.take();
    lines.push_back((line.too_long ? "!" : "") + std::string(line.text, line.length) +
                    (line.whole ? "" : "|"));
  }
  return lines;
}

// Reads the text of one paste, given in the PIECES the reader got it in.
std::vector<std::string> read_paste(const std::vector<std::string>& pieces,
                                    bool* dropped = nullptr) {
  static PastedLines pasted;
  PasteReader reader(pasted);
  for (const std::string& piece : pieces) {
    reader.take(reinterpret_cast<const unsigned char*>(piece.data()), piece.size());
  }
  if (dropped != nullptr) *dropped = reader.dropped();
  return lines_of(pasted);
}

TEST(EditInputTest, APasteSplitsIntoLinesWhereverItsReadsEnd) {
  struct Case {
    std::vector<std::string> pieces;
    std::vector<std::string> lines;
  } cases[] = {
      {{"ls\r"}, {"ls"}},
      {{"a\r\nb\nc\rd"}, {"a", "b", "c", "d|"}},
      {{"\r\r\n"}, {"", ""}},
      // CR and LF read apart are one line end still.
      {{"a\r", "\nb\r", "\r\n"}, {"a", "b", ""}},
      {{"\n\r"}, {"", ""}},
      // Every other byte is text.
      {{std::string("\x1b[A\t\x15\x00z", 7)}, {std::string("\x1b[A\t\x15\x00z|", 8)}},
      {{""}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(read_paste(c.pieces), c.lines) << c.pieces[0];
}

TEST(EditInputTest, ALinePastItsRoomIsTooLong) {
  std::string room(EDIT_CAPACITY, 'p');
  bool dropped = false;
  EXPECT_EQ(read_paste({room, "ppp\rnext\r"}, &dropped),
            (std::vector<std::string>{"!" + room, "next"}));
  EXPECT_TRUE(dropped);
  EXPECT_EQ(read_paste({room + "\r"}, &dropped), std::vector<std::string>{room});
  EXPECT_FALSE(dropped);
}

// A paste of 1 MiB of lines of 1 KiB with their ends: the room holds all
// but the last whole.  That line goes whole, a line too long in its place,
// and what follows it in the paste with it.
TEST(EditInputTest, ALineTheRoomCannotHoldIsDroppedWhole) {
  std::string line(1023, 'x');
  std::vector<std::string> pieces(PastedLines::ROOM / 1024, line + "\r");
  pieces.push_back("echo after\r");
  std::vector<std::string> lines(pieces.size() - 2, line);
  lines.push_back("!");
  bool dropped = false;
  EXPECT_EQ(read_paste(pieces, &dropped), lines);
  EXPECT_TRUE(dropped);
  // The next paste has the room again.
  EXPECT_EQ(read_paste({"echo next\r"}), std::vector<std::string>{"echo next"});
}

// Empty lines take room too: after the room is filled to its last byte,
// the first empty line goes as the line that does not fit, and nothing is
// written past the room (where what follows it would be taken for lines).
TEST(EditInputTest, EmptyLinesPastTheRoomAreDroppedToo) {
  std::string line(1023, 'x');
  std::vector<std::string> pieces(PastedLines::ROOM / 1024 - 1, line + "\r");
  std::string last(1022, 'y');  // its line end takes the room's last byte but one
  pieces.push_back(last + "\r\r\r\recho after\r");
  bool dropped = false;
  std::vector<std::string> lines = read_paste(pieces, &dropped);
  ASSERT_EQ(lines.size(), pieces.size() + 1);
  EXPECT_EQ(lines.front(), line);
  EXPECT_EQ(lines[lines.size() - 2], last);
  EXPECT_EQ(lines.back(), "!");
  EXPECT_TRUE(dropped);
}

}  // namespace
}  // namespace druv
