/*
 * Checks the clearing of a text page of 25 rows and 80 columns, and the writing of blanks on it.
 * The page starts out filled with 'x'; a test places the cursor, calls one function, and compares
 * the recorded blank writes, the cells and the cursor read back.
 */
#include "console/screen.h"

#include <string>
#include <vector>

#include "fake_platform_test.h"

namespace druv {
namespace {

class ScreenTest : public FakePlatformTest {
 protected:
  int cell_index(int row, int column) { return row * SCREEN_COLUMNS + column; }
  VideoCell& cell(int index) { return fake->page[index / SCREEN_COLUMNS][index % SCREEN_COLUMNS]; }

  // How many cells from FIRST on are blank while every cell before FIRST
  // still holds its old character.
  int blanks_from(int first) {
    for (int i = 0; i < first; ++i) {
      // No expected count is negative, so -1 fails the comparison when a cell before the start was
      // overwritten.
      if (cell(i).character != 'x') return -1;
    }
    int blanks = 0;
    for (int i = first; i < SCREEN_ROWS * SCREEN_COLUMNS && cell(i).character == ' '; ++i) {
      ++blanks;
    }
    return blanks;
  }
};

TEST_F(ScreenTest, EraseToEndOfScreenBlanksFromTheCursorInOneWrite) {
  // The count is what is left of the cursor's row plus the full rows below: row 10, column 5
  // leaves 75 + 80 * 14 = 1195 of the 2000 cells.
  struct Case {
    int row, column;
    unsigned count;
  } cases[] = {
      {0, 0, 2000}, {10, 5, 75 + 80 * 14}, {24, 0, 80},  {24, 79, 1},
      {24, 78, 2},  {0, 79, 1 + 80 * 24},  {23, 79, 81},
  };
  for (const Case& c : cases) {
    give_input("");
    // set_cursor takes the column first, the other way round from the cases.
    set_cursor(c.column, c.row);
    erase_to_end_of_screen();
    std::string where = std::to_string(c.row) + "," + std::to_string(c.column);
    EXPECT_EQ(fake->blank_writes, std::vector<unsigned>{c.count}) << where;
    EXPECT_EQ(blanks_from(cell_index(c.row, c.column)), static_cast<int>(c.count)) << where;
    CursorPosition cursor = read_cursor();
    EXPECT_EQ(cursor.row, c.row) << where;
    EXPECT_EQ(cursor.column, c.column) << where;
  }
}

TEST_F(ScreenTest, ClearScreenBlanksTheWholePageAndHomesTheCursor) {
  struct Case {
    int row, column;
  } cases[] = {{0, 0}, {12, 40}, {24, 79}};
  for (const Case& c : cases) {
    give_input("");
    // Three cells get attributes of their own to show that clearing replaces characters and leaves
    // attributes alone.
    fake->page[0][0].attribute = 0x70;
    fake->page[7][33].attribute = 0x1f;
    fake->page[24][79].attribute = 0x8c;
    set_cursor(c.column, c.row);
    clear_screen();
    EXPECT_EQ(fake->blank_writes, std::vector<unsigned>{2000});
    EXPECT_EQ(blanks_from(0), 2000);
    CursorPosition cursor = read_cursor();
    EXPECT_EQ(cursor.row, 0);
    EXPECT_EQ(cursor.column, 0);
    EXPECT_EQ(fake->page[0][0].attribute, 0x70);
    EXPECT_EQ(fake->page[7][33].attribute, 0x1f);
    EXPECT_EQ(fake->page[24][79].attribute, 0x8c);
    EXPECT_EQ(fake->page[7][34].attribute, 0x07);
    EXPECT_EQ(fake->output, "") << "the screen is not cleared through the text stream";
  }
}

TEST_F(ScreenTest, WriteBlanksStartsAtTheCursorAndThenMovesIt) {
  set_cursor(3, 2);
  // Column 60 and row 20 are where the cursor goes afterwards, not where the blanks start: five
  // blanks from column 3 of row 2 cover columns 3 to 7, so 2 and 8 keep their 'x'.
  write_blanks(60, 20, 5);
  EXPECT_EQ(fake->blank_writes, std::vector<unsigned>{5});
  EXPECT_EQ(fake->page[2][2].character, 'x');
  EXPECT_EQ(fake->page[2][3].character, ' ');
  EXPECT_EQ(fake->page[2][7].character, ' ');
  EXPECT_EQ(fake->page[2][8].character, 'x');
  CursorPosition cursor = read_cursor();
  EXPECT_EQ(cursor.row, 20);
  EXPECT_EQ(cursor.column, 60);
}

}  // namespace
}  // namespace druv
