// Drawing the line being edited: every redraw from the prompt's first row,
// erasing only what the last drawing wrote, the rows wrapped as the
// terminal wraps them, the cursor put back; a line taller than the window
// shown by the rows around the cursor.
#include "editor/edit_draw.h"

#include <gtest/gtest.h>

#include <string>

#include "string_writer.h"
#include "test_widths.h"

namespace druv {
namespace {

struct Sketch {
  std::string prompt;
  std::string line;
  int start_column;
  int width;
};

DrawnLine drawn(const Sketch& d) {
  return {d.prompt.c_str(), d.prompt.size(), d.line.c_str(), d.line.size(),
          utf8_rules(),     d.start_column,  d.width};
}

TEST(EditDrawTest, RedrawErasesWhatWasDrawnAndPutsTheCursorBack) {
  Drawing first{};
  Drawing one_row{0, 0, false, 0};
  Drawing three_rows_at_end{2, 2, false, 0};
  struct Case {
    const char* what;
    Sketch sketch;
    Drawing before;
    std::size_t at;
    std::string bytes;
    int cursor_row;  // after
  } cases[] = {
      {"the first drawing erases nothing", {"> ", "ls", 0, 80}, first, 2, "\r> ls", 0},
      {"after another program's text", {"> ", "ls", 5, 80}, first, 2, "\r\x1b[5C> ls", 0},
      {"again, over itself", {"> ", "ls", 0, 80}, one_row, 2, "\r\x1b[K> ls", 0},
      {"cursor inside", {"> ", "ls", 0, 80}, one_row, 0, "\r\x1b[K> ls\r\x1b[2C", 0},
      {"three rows, from the third",
       {"abc", "defghij", 0, 4},
       three_rows_at_end,
       7,
       "\x1b[2A\r\x1b[K\n\x1b[2K\n\x1b[2K\x1b[2A\rabcdefghij",
       2},
      {"three rows, cursor on the first",
       {"abc", "defghij", 0, 4},
       first,
       0,
       "\rabcdefghij\x1b[2A\r\x1b[3C",
       0},
      // A full last row: a line end takes the cursor to the next row's
      // start, where the next character goes.
      {"a full row", {"ab", "cd", 0, 4}, first, 2, "\rabcd\r\n", 1},
      {"a full row, cursor inside", {"ab", "cd", 0, 4}, first, 1, "\rabcd\r\n\x1b[1A\r\x1b[3C", 0},
      // A wide character that does not fit starts the next row.
      {"a wide character at the edge",
       {"abc", "\xe4\xb8\x80", 0, 4},
       first,
       0,
       "\rabc\xe4\xb8\x80\r",
       1},
      // Control characters show as ^X, as the terminal's echo shows them,
      // and wrap a column at a time.
      {"a control character", {"", "a\tb", 0, 80}, first, 3, "\ra^Ib", 0},
      {"a control character at the edge",
       {"abc", "\t", 0, 4},
       first,
       0,
       "\rabc^I\x1b[1A\r\x1b[3C",
       0},
  };
  for (const Case& c : cases) {
    StringWriter out;
    Drawing drawing = c.before;
    redraw(out, drawn(c.sketch), c.at, 25, drawing);
    EXPECT_EQ(out.bytes, c.bytes) << c.what;
    EXPECT_EQ(drawing.cursor_row, c.cursor_row) << c.what;
  }
}

TEST(EditDrawTest, SpotsFollowTheWidth) {
  // The R prompt's 34 characters and an 80-byte line take two rows at 80.
  std::string prompt = "OS command (<CR> return to DRUV): ";
  Sketch at_80{prompt, std::string(80, 'x'), 0, 80};
  ScreenSpot end = end_of(drawn(at_80));
  EXPECT_EQ(end.row, 1);
  EXPECT_EQ(end.column, 34);
  // At the margin the end is the next row's start.
  Sketch full{"> ", std::string(78, 'x'), 0, 80};
  EXPECT_EQ(end_of(drawn(full)).row, 1);
  EXPECT_EQ(end_of(drawn(full)).column, 0);
  Sketch at_50{prompt, std::string(80, 'x'), 0, 50};
  EXPECT_EQ(spot_of(drawn(at_50), 80).row, 2);
  EXPECT_EQ(spot_of(drawn(at_50), 16).row, 1);
  EXPECT_EQ(spot_of(drawn(at_50), 16).column, 0);
  // What another program wrote before the prompt wraps with it.
  Sketch narrow{"> ", "ab", 30, 20};
  EXPECT_EQ(spot_of(drawn(narrow), 0).row, 1);
  EXPECT_EQ(spot_of(drawn(narrow), 0).column, 12);
}

// Taller than the window: written whole once, so that the terminal scrolls
// it into view, then only the rows around the cursor, from the top.
TEST(EditDrawTest, ALineTallerThanTheWindowShowsTheRowsAroundTheCursor) {
  Sketch tall{"> ", "abcdefghi", 0, 4};  // three rows
  Drawing drawing;
  StringWriter whole;
  redraw(whole, drawn(tall), 9, 2, drawing);
  EXPECT_EQ(whole.bytes, "\r> abcdefghi");
  EXPECT_TRUE(drawing.tall);
  EXPECT_EQ(drawing.top_row, 1);
  StringWriter home;
  redraw(home, drawn(tall), 0, 2, drawing);
  EXPECT_EQ(home.bytes, "\x1b[H\x1b[J> abcdef\x1b[1;3H");
  EXPECT_EQ(drawing.top_row, 0);
  // Short again: drawn from the window's top, and no more as a window.
  StringWriter shorter;
  Sketch short_again{"> ", "a", 0, 4};
  redraw(shorter, drawn(short_again), 1, 2, drawing);
  EXPECT_EQ(shorter.bytes, "\x1b[H\x1b[J> a");
  EXPECT_FALSE(drawing.tall);
}

TEST(EditDrawTest, MoveBelowEndsTheLineOnce) {
  StringWriter three_rows;
  Drawing at_top{0, 2, false, 0};
  move_below(three_rows, drawn({"abc", "defghij", 0, 4}), 25, at_top);
  EXPECT_EQ(three_rows.bytes, "\x1b[2B\r\n");
  // After a full row the cursor is below it already.
  StringWriter full;
  Drawing at_end{1, 1, false, 0, true};
  move_below(full, drawn({"ab", "cd", 0, 4}), 25, at_end);
  EXPECT_EQ(full.bytes, "\r");
}

// After a resize the terminal lays the rows out again: the cursor's row
// follows from what was drawn, at the new width.
TEST(EditDrawTest, AReflowFindsTheCursorAtTheNewWidth) {
  Drawing drawing{2, 2, false, 0};
  reflow(drawing, drawn({"abc", "defghij", 0, 8}), 7, 25);
  EXPECT_EQ(drawing.cursor_row, 1);
  EXPECT_EQ(drawing.last_row, 1);
  Drawing narrowed{0, 0, false, 0};
  reflow(narrowed, drawn({"abc", "defghij", 0, 2}), 0, 3);
  EXPECT_TRUE(narrowed.tall);  // five rows in a window of three
  // A cursor after the end waits to wrap at a new margin, or stands at the
  // start of the row after a line that ended at the old one.
  Drawing unfilled{0, 0, false, 0, false};
  reflow(unfilled, drawn({"abc", "def", 0, 3}), 3, 25);
  EXPECT_EQ(unfilled.cursor_row, 1);
  Drawing filled{1, 1, false, 0, true};
  reflow(filled, drawn({"abc", "def", 0, 3}), 3, 25);
  EXPECT_EQ(filled.cursor_row, 2);
  EXPECT_EQ(filled.last_row, 2);
  reflow(filled, drawn({"abc", "def", 0, 8}), 3, 25);
  EXPECT_EQ(filled.cursor_row, 1);
}

}  // namespace
}  // namespace druv
