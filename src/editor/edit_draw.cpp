#include "editor/edit_draw.h"

#include <cstdio>
#include <cstring>

#include "editor/edit_text.h"
#include "platform/terminal_sequences.h"

namespace druv {

namespace {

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

void move_in_window(ScreenWriter& out, int row, int column) {
  char text[32];
  int length = std::snprintf(text, sizeof text, CURSOR_TO, row + 1, column + 1);
  if (length > 0) out.write(text, static_cast<std::size_t>(length));
}

int width_of(const DrawnLine& line) { return line.width > 0 ? line.width : 1; }

// Where the prompt's tail starts: the columns before it on its screen
// line, laid out at the width.
ScreenSpot start_of(const DrawnLine& line) {
  return {line.start_column / width_of(line), line.start_column % width_of(line)};
}

// Lays out the prompt's tail and the line character by character, as the
// terminal places them: a wide character that does not fit in the rest of
// the row starts the next one; ^X and the like wrap a byte at a time.
class Layout {
 public:
  explicit Layout(const DrawnLine& line) : line_(line), width_(width_of(line)) {
    ScreenSpot start = start_of(line);
    row_ = start.row;
    column_ = start.column;
  }

  // Walks up to byte AT of the line, telling VISIT where each piece it
  // passes goes: visit(spot, bytes, length, columns).
  template <typename Visit>
  void walk(std::size_t at, Visit visit) {
    walk_text(line_.prompt, line_.prompt_length, line_.prompt_length, visit);
    walk_text(line_.text, line_.length, at, visit);
  }

  // Where a piece of COLUMNS that comes next starts.
  ScreenSpot next(int columns) const {
    if (columns == 0) return {row_, column_ < width_ ? column_ : width_ - 1};
    if (column_ > 0 && (column_ >= width_ || column_ + columns > width_)) return {row_ + 1, 0};
    return {row_, column_};
  }

  ScreenSpot written() const { return {row_, column_}; }

 private:
  template <typename Visit>
  void walk_text(const char* text, std::size_t length, std::size_t upto, Visit& visit) {
    for (std::size_t at = 0; at < upto;) {
      std::size_t bytes = character_length(line_.rules, text, length, at);
      ShownCharacter shown = show_character(line_.rules, text + at, bytes);
      if (shown.wide) {
        place(shown.bytes, shown.length, shown.columns, visit);
      } else {
        for (std::size_t i = 0; i < shown.length; ++i) place(shown.bytes + i, 1, 1, visit);
      }
      at += bytes;
    }
  }

  template <typename Visit>
  void place(const char* bytes, std::size_t length, int columns, Visit& visit) {
    ScreenSpot spot = next(columns);
    visit(spot, bytes, length, columns);
    row_ = spot.row;
    if (columns > 0 || column_ < width_) column_ = spot.column + columns;
  }

  const DrawnLine& line_;
  int width_;
  int row_ = 0;
  int column_ = 0;
};

void ignore(ScreenSpot, const char*, std::size_t, int) {}

ScreenSpot cursor_spot(const DrawnLine& line, std::size_t at) {
  return at < line.length ? spot_of(line, at) : end_of(line);
}

// From the cursor at CURSOR_ROW to the start of the prompt's tail.
void go_to_start(ScreenWriter& out, const Drawing& drawing, ScreenSpot start) {
  move(out, CURSOR_UP, drawing.cursor_row - start.row);
  move_to_column(out, start.column);
}

// Erases the rows the last drawing wrote, from the start of the prompt's
// tail on; the cursor stays there.  A line feed goes down to each, so that
// one the terminal no longer has below (laid out again, its empty rows
// dropped) is made anew, where a cursor move would stop at the last row
// and the way back up would go past the start.
void erase_drawn(ScreenWriter& out, const Drawing& drawing, ScreenSpot start) {
  if (drawing.last_row < 0) return;
  out.write(ERASE_RIGHT);
  for (int row = start.row + 1; row <= drawing.last_row; ++row) {
    out.write(LINE_FEED);
    out.write(ERASE_ROW);
  }
  if (drawing.last_row > start.row) {
    move(out, CURSOR_UP, drawing.last_row - start.row);
    move_to_column(out, start.column);
  }
}

// From the end of what was written to the cursor's place.
void end_to_cursor(ScreenWriter& out, ScreenSpot end, ScreenSpot cursor) {
  if (cursor.row == end.row && cursor.column == end.column) return;
  move(out, CURSOR_UP, end.row - cursor.row);
  move_to_column(out, cursor.column);
}

// Whether the drawing ends at the right margin.
bool ends_at_margin(const DrawnLine& line) {
  Layout layout(line);
  layout.walk(line.length, ignore);
  return layout.written().column >= width_of(line);
}

// Writes the whole drawing from the start of the prompt's tail, the
// cursor left at its end; whether it ended at the margin.
bool write_whole(ScreenWriter& out, const DrawnLine& line) {
  Layout layout(line);
  layout.walk(line.length, [&out](ScreenSpot, const char* bytes, std::size_t length, int) {
    out.write(bytes, length);
  });
  bool at_margin = layout.written().column >= width_of(line);
  if (at_margin) out.write(NEXT_ROW);
  return at_margin;
}

// The rows TOP to TOP + WINDOW_ROWS - 1 of a drawing taller than the
// window, which is all its own, written from the window's top.
void write_window(ScreenWriter& out, const DrawnLine& line, int top, int window_rows) {
  out.write(WINDOW_TOP);
  out.write(ERASE_BELOW);
  int width = width_of(line);
  ScreenSpot expected{top, 0};  // where the terminal writes next without being moved
  Layout layout(line);
  layout.walk(
      line.length, [&](ScreenSpot spot, const char* bytes, std::size_t length, int columns) {
        if (spot.row < top || spot.row >= top + window_rows) return;
        bool wraps = expected.column >= width && spot.row == expected.row + 1 && spot.column == 0;
        if (!wraps && (spot.row != expected.row || spot.column != expected.column)) {
          move_in_window(out, spot.row - top, spot.column);
        }
        out.write(bytes, length);
        expected = {spot.row, spot.column + columns};
      });
}

void redraw_tall(ScreenWriter& out, const DrawnLine& line, std::size_t at, int window_rows,
                 Drawing& drawing) {
  ScreenSpot start = start_of(line);
  ScreenSpot end = end_of(line);
  ScreenSpot cursor = cursor_spot(line, at);
  int last_top = end.row - window_rows + 1;
  if (!drawing.tall) {
    // Written whole first: what was above it scrolls away, and the window
    // shows the drawing's last rows.
    go_to_start(out, drawing, start);
    erase_drawn(out, drawing, start);
    bool filled = write_whole(out, line);
    drawing = Drawing{end.row, end.row, true, last_top, filled};
    if (cursor.row >= last_top) {
      end_to_cursor(out, end, cursor);
      drawing.cursor_row = cursor.row;
      return;
    }
  }
  int top = drawing.top_row;
  if (cursor.row < top) top = cursor.row;
  if (cursor.row >= top + window_rows) top = cursor.row - window_rows + 1;
  if (top > last_top) top = last_top;
  if (top < start.row) top = start.row;
  write_window(out, line, top, window_rows);
  int width = width_of(line);
  move_in_window(out, cursor.row - top, cursor.column < width ? cursor.column : width - 1);
  drawing = Drawing{cursor.row, end.row, true, top, false};
}

}  // namespace

void ScreenWriter::write(const char* text) { write(text, std::strlen(text)); }

ScreenSpot spot_of(const DrawnLine& line, std::size_t at) {
  Layout layout(line);
  layout.walk(at, ignore);
  if (at >= line.length) return layout.next(1);
  std::size_t bytes = character_length(line.rules, line.text, line.length, at);
  ShownCharacter shown = show_character(line.rules, line.text + at, bytes);
  return layout.next(shown.wide ? shown.columns : 1);
}

ScreenSpot end_of(const DrawnLine& line) { return spot_of(line, line.length); }

void redraw(ScreenWriter& out, const DrawnLine& line, std::size_t at, int window_rows,
            Drawing& drawing) {
  if (window_rows < 1) window_rows = 1;
  ScreenSpot start = start_of(line);
  ScreenSpot end = end_of(line);
  if (end.row - start.row + 1 > window_rows) {
    redraw_tall(out, line, at, window_rows, drawing);
    return;
  }
  if (drawing.tall) {
    // Back from a drawing that filled the window, which is all its own:
    // the prompt goes to the window's top.
    out.write(WINDOW_TOP);
    out.write(ERASE_BELOW);
    move(out, CURSOR_RIGHT, start.column);
  } else {
    go_to_start(out, drawing, start);
    erase_drawn(out, drawing, start);
  }
  bool filled = write_whole(out, line);
  ScreenSpot cursor = cursor_spot(line, at);
  end_to_cursor(out, end, cursor);
  drawing = Drawing{cursor.row, end.row, false, 0, filled};
}

// After a line that ended at the margin the end is already the start of
// the row below it.
void move_below(ScreenWriter& out, const DrawnLine& line, int, Drawing& drawing) {
  ScreenSpot end = end_of(line);
  move(out, CURSOR_DOWN, end.row - drawing.cursor_row);
  out.write(ends_at_margin(line) ? LINE_START : NEXT_ROW);
  drawing = Drawing{};
}

void start_below(ScreenWriter& out, const DrawnLine& line, std::size_t at, Drawing& drawing) {
  for (int row = cursor_spot(line, at).row; row < end_of(line).row; ++row) out.write(LINE_FEED);
  out.write(NEXT_ROW);
  drawing = Drawing{};
}

ScreenSpot reflowed_cursor(const Drawing& drawing, const DrawnLine& shown, std::size_t at) {
  if (at < shown.length) return spot_of(shown, at);
  Layout layout(shown);
  layout.walk(shown.length, ignore);
  ScreenSpot end = layout.written();
  if (drawing.filled) return {end.row + 1, 0};
  if (end.column >= width_of(shown)) end.column = width_of(shown) - 1;
  return end;
}

void reflow(Drawing& drawing, const DrawnLine& shown, std::size_t at, int window_rows) {
  if (drawing.last_row < 0 || drawing.tall) return;
  ScreenSpot start = start_of(shown);
  ScreenSpot end = reflowed_cursor(drawing, shown, shown.length);
  drawing.cursor_row = reflowed_cursor(drawing, shown, at).row;
  drawing.last_row = end.row;
  if (end.row - start.row + 1 > window_rows) {
    drawing.tall = true;
    drawing.top_row = end.row - window_rows + 1;
  }
}

int write_shown(ScreenWriter& out, const TextRules& rules, const char* text, std::size_t length) {
  int columns = 0;
  for (std::size_t at = 0; at < length;) {
    std::size_t bytes = character_length(rules, text, length, at);
    ShownCharacter shown = show_character(rules, text + at, bytes);
    out.write(shown.bytes, shown.length);
    columns += shown.columns;
    at += bytes;
  }
  return columns;
}

}  // namespace druv
