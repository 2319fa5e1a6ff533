// Drawing the line being edited: every redraw from the prompt's first row,
// the rows wrapped as the terminal wraps them, the cursor put back.
#include "editor/edit_draw.h"

#include <gtest/gtest.h>

#include <string>

#include "string_writer.h"

namespace druv {
namespace {

// East Asian ideographs take two columns, as wcwidth says.
int test_width(std::uint32_t code_point) {
  return code_point >= 0x4E00 && code_point <= 0x9FFF ? 2 : 1;
}

struct Drawing {
  std::string prompt;
  std::string line;
  int start_column;
  int width;
};

DrawnLine drawn(const Drawing& d) {
  TextRules rules;
  rules.utf8 = true;
  rules.width = test_width;
  return {d.prompt.c_str(), d.prompt.size(), d.line.c_str(), d.line.size(), rules,
          d.start_column,   d.width};
}

TEST(EditDrawTest, RedrawStartsAtThePromptsFirstRowAndPutsTheCursorBack) {
  struct Case {
    const char* what;
    Drawing drawing;
    int cursor_row;  // before
    std::size_t at;
    std::string bytes;
    int row;  // after
  } cases[] = {
      {"one row, cursor at the end", {"> ", "ls", 0, 80}, 0, 2, "\r\x1b[J> ls", 0},
      {"one row, cursor inside", {"> ", "ls", 0, 80}, 0, 0, "\r\x1b[J> ls\r\x1b[2C", 0},
      {"after another program's text", {"> ", "ls", 5, 80}, 0, 2, "\r\x1b[5C\x1b[J> ls", 0},
      {"three rows, from the third",
       {"abc", "defghij", 0, 4},
       2,
       7,
       "\x1b[2A\r\x1b[Jabcdefghij",
       2},
      {"three rows, cursor on the first",
       {"abc", "defghij", 0, 4},
       0,
       0,
       "\r\x1b[Jabcdefghij\x1b[2A\r\x1b[3C",
       0},
      // A full last row: the cursor goes on to the next, so its place is known.
      {"a full row", {"ab", "cd", 0, 4}, 0, 2, "\r\x1b[Jabcd\r\n", 1},
      {"a full row, cursor inside",
       {"ab", "cd", 0, 4},
       0,
       1,
       "\r\x1b[Jabcd\r\n\x1b[1A\r\x1b[3C",
       0},
      // A wide character that does not fit starts the next row.
      {"a wide character at the edge",
       {"abc", "\xe4\xb8\x80", 0, 4},
       0,
       0,
       "\r\x1b[Jabc\xe4\xb8\x80\r",
       1},
      // Control characters show as ^X, as the terminal's echo shows them.
      {"a control character", {"", "a\tb", 0, 80}, 0, 3, "\r\x1b[Ja^Ib", 0},
  };
  for (const Case& c : cases) {
    StringWriter out;
    int row = redraw(out, drawn(c.drawing), c.cursor_row, c.at);
    EXPECT_EQ(out.bytes, c.bytes) << c.what;
    EXPECT_EQ(row, c.row) << c.what;
  }
}

TEST(EditDrawTest, SpotsFollowTheWidth) {
  // The R prompt's 34 characters and an 80-byte line take two rows at 80.
  std::string prompt = "OS command (<CR> return to DRUV): ";
  Drawing at_80{prompt, std::string(80, 'x'), 0, 80};
  ScreenSpot end = spot_of(drawn(at_80), 80);
  EXPECT_EQ(end.row, 1);
  EXPECT_EQ(end.column, 34);
  Drawing at_50{prompt, std::string(80, 'x'), 0, 50};
  EXPECT_EQ(spot_of(drawn(at_50), 80).row, 2);
  EXPECT_EQ(spot_of(drawn(at_50), 16).row, 1);
  EXPECT_EQ(spot_of(drawn(at_50), 16).column, 0);
}

TEST(EditDrawTest, MoveBelowEndsTheLineOnce) {
  StringWriter two_rows;
  move_below(two_rows, drawn({"abc", "defghij", 0, 4}), 0);
  EXPECT_EQ(two_rows.bytes, "\x1b[2B\r\n");
  StringWriter full;
  move_below(full, drawn({"ab", "cd", 0, 4}), 1);
  EXPECT_EQ(full.bytes, "\r");  // the redraw went on to the next row already
}

}  // namespace
}  // namespace druv
