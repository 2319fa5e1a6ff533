#include "editor/edit_draw.h"

#include <cstdio>
#include <cstring>

#include "editor/edit_text.h"

namespace druv {

namespace {

// The VT100 sequences of the editor, each in one place.
constexpr char ERASE_BELOW[] = "\x1b[J";
constexpr char CURSOR_UP[] = "\x1b[%dA";
constexpr char CURSOR_DOWN[] = "\x1b[%dB";
constexpr char CURSOR_RIGHT[] = "\x1b[%dC";
constexpr char LINE_START[] = "\r";
constexpr char NEXT_ROW[] = "\r\n";

void move(ScreenWriter& out, const char* sequence, int count) {
  if (count <= 0) return;
  char text[16];
  int length = std::snprintf(text, sizeof text, sequence, count);
  if (length > 0) out.write(text, static_cast<std::size_t>(length));
}

void move_to_column(ScreenWriter& out, int column) {
  out.write(LINE_START);
  move(out, CURSOR_RIGHT, column);
}

// Lays out the prompt's tail and the line character by character, as the
// terminal places them: a character that does not fit in the rest of the
// row starts the next one.
class Layout {
 public:
  explicit Layout(const DrawnLine& line) : line_(line), column_(line.start_column) {}

  // Walks up to byte AT of the line, writing what it passes to OUT if given.
  void walk(std::size_t at, ScreenWriter* out) {
    walk_text(line_.prompt, line_.prompt_length, line_.prompt_length, out);
    walk_text(line_.text, line_.length, at, out);
  }

  // Where the next character starts, if it takes COLUMNS.
  ScreenSpot next(int columns) const {
    if (column_ > 0 && (column_ >= line_.width || column_ + columns > line_.width)) {
      return {row_ + 1, 0};
    }
    return {row_, column_};
  }

  // Where the cursor is once what was walked has been written: in the
  // last column of a full row the terminal waits to wrap.
  ScreenSpot written() const { return {row_, column_}; }

 private:
  void walk_text(const char* text, std::size_t length, std::size_t upto, ScreenWriter* out) {
    for (std::size_t at = 0; at < upto;) {
      std::size_t bytes = character_length(line_.rules, text, length, at);
      ShownCharacter shown = show_character(line_.rules, text + at, bytes);
      ScreenSpot spot = next(shown.columns);
      row_ = spot.row;
      column_ = spot.column + shown.columns;
      if (out != nullptr) out->write(shown.bytes, shown.length);
      at += bytes;
    }
  }

  const DrawnLine& line_;
  int row_ = 0;
  int column_;
};

}  // namespace

void ScreenWriter::write(const char* text) { write(text, std::strlen(text)); }

ScreenSpot spot_of(const DrawnLine& line, std::size_t at) {
  Layout layout(line);
  layout.walk(at, nullptr);
  std::size_t bytes = at < line.length ? character_length(line.rules, line.text, line.length, at) : 0;
  int columns = bytes > 0 ? show_character(line.rules, line.text + at, bytes).columns : 1;
  return layout.next(columns);
}

int redraw(ScreenWriter& out, const DrawnLine& line, int cursor_row, std::size_t at) {
  move(out, CURSOR_UP, cursor_row);
  move_to_column(out, line.start_column);
  out.write(ERASE_BELOW);
  Layout layout(line);
  layout.walk(line.length, &out);
  ScreenSpot end = layout.written();
  // A full last row: the cursor goes to the next one, so that its place is known.
  if (end.column >= line.width && end.column > 0) {
    out.write(NEXT_ROW);
    end = {end.row + 1, 0};
  }
  ScreenSpot cursor = spot_of(line, at);
  move(out, CURSOR_UP, end.row - cursor.row);
  if (cursor.row != end.row || cursor.column != end.column) move_to_column(out, cursor.column);
  return cursor.row;
}

void move_below(ScreenWriter& out, const DrawnLine& line, int cursor_row) {
  ScreenSpot end = spot_of(line, line.length);
  move(out, CURSOR_DOWN, end.row - cursor_row);
  if (end.column == 0 && end.row > 0) {
    out.write(LINE_START);  // the line filled its last row: the next one is below it
  } else {
    out.write(NEXT_ROW);
  }
}

}  // namespace druv
