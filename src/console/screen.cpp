/*
 * Erases by writing blanks from the cursor to the page's end and then putting the cursor back, so
 * clear_screen must home it first.
 */
#include "console/screen.h"

namespace druv {

namespace {
constexpr unsigned LAST_ROW = SCREEN_ROWS - 1;
constexpr unsigned LAST_COLUMN = SCREEN_COLUMNS - 1;
}  // namespace

void clear_screen() {
  set_cursor(0, 0);
  erase_to_end_of_screen();
}

void set_cursor(int column, int row) {
  platform().set_cursor_position(
      {static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)});
}

CursorPosition read_cursor() { return platform().cursor_position(); }

void write_blanks(int column, int row, unsigned count) {
  platform().write_blanks_at_cursor(count);
  set_cursor(column, row);
}

void erase_to_end_of_screen() {
  CursorPosition cursor = read_cursor();
  unsigned row = cursor.row;
  unsigned column = cursor.column;
  // At or past the last column one blank is still written, and the unsigned subtraction cannot
  // wrap.
  unsigned own_row = column < LAST_COLUMN ? SCREEN_COLUMNS - column : 1;
  unsigned rows_below = row < LAST_ROW ? SCREEN_COLUMNS * (LAST_ROW - row) : 0;
  // From the top-left corner this is 80 + 80 * 24 = 2000 blanks.
  write_blanks(static_cast<int>(column), static_cast<int>(row), own_row + rows_below);
}

}  // namespace druv
