// Drawing the line being edited.  Every redraw starts at the first screen
// row of the prompt's last line, clears to the end of the screen, writes
// the prompt's tail and the whole line, wrapping at the terminal's width,
// and puts the cursor back: what the screen shows is what the line holds.
#ifndef DRUV_EDITOR_EDIT_DRAW_H_
#define DRUV_EDITOR_EDIT_DRAW_H_

#include <cstddef>

#include "platform/terminal.h"

namespace druv {

// Where the bytes of a drawing go.
class ScreenWriter {
 public:
  virtual void write(const char* data, std::size_t length) = 0;
  void write(const char* text);

 protected:
  ~ScreenWriter() = default;
};

// A place on the screen, counted from the first row of the prompt's last
// line and from the screen's left edge.
struct ScreenSpot {
  int row;
  int column;
};

// The prompt's tail and the line as they are laid out on the screen.
struct DrawnLine {
  const char* prompt;
  std::size_t prompt_length;
  const char* text;
  std::size_t length;
  TextRules rules;
  int start_column;  // where the prompt's tail starts
  int width;         // of the screen
};

// Where the character at AT of the line starts (AT up to its length: just
// after its end), a wide character that does not fit going to the next row.
ScreenSpot spot_of(const DrawnLine& line, std::size_t at);

// Draws LINE with the terminal's cursor at CURSOR_ROW, then puts the cursor
// at byte AT; the row it is on then.
int redraw(ScreenWriter& out, const DrawnLine& line, int cursor_row, std::size_t at);

// Puts the cursor, now at CURSOR_ROW of the drawn LINE, on the row after
// its end, as the newline that ends it.
void move_below(ScreenWriter& out, const DrawnLine& line, int cursor_row);

}  // namespace druv

#endif  // DRUV_EDITOR_EDIT_DRAW_H_
