// Drawing the line being edited.  Every redraw goes back to the prompt's
// first row, erases what the last drawing put there and nothing else,
// writes the prompt's tail and the whole line, wrapping at the terminal's
// width, and puts the cursor back: what the screen shows is what the line
// holds.  A line taller than the window shows the rows around the cursor.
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

// A place on the screen, counted in rows from the first row of the
// prompt's screen line and in columns from the left edge.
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
  int start_column;  // the columns of the screen line before the prompt's tail
  int width;         // of the screen
};

// Where the character at AT of the line starts (AT up to its length: just
// after its end), a wide character that does not fit going to the next row.
ScreenSpot spot_of(const DrawnLine& line, std::size_t at);

// Where the cursor stands once the prompt and the line are drawn: just
// after their end, or, when they end at the right margin, at the start of
// the next row, where the next character goes.  The drawing writes a line
// end there to take the cursor out of the last column, where it would
// wait to wrap over the last character; the row below is the drawing's.
ScreenSpot end_of(const DrawnLine& line);

// What is on the screen of the line's drawing, so that the next one
// erases that and nothing else.
struct Drawing {
  int cursor_row = 0;   // the terminal's cursor
  int last_row = -1;    // the last row drawn; -1 before the first drawing
  bool tall = false;    // taller than the window: it fills the window
  int top_row = 0;      // tall: the row at the top of the window
  bool filled = false;  // it ended at the right margin: the cursor's row after it is its own
};

// Draws LINE and puts the cursor at byte AT, in a window of WINDOW_ROWS.
void redraw(ScreenWriter& out, const DrawnLine& line, std::size_t at, int window_rows,
            Drawing& drawing);

// Puts the cursor on the row after the end of the drawn LINE, as the
// newline that ends it.
void move_below(ScreenWriter& out, const DrawnLine& line, int window_rows, Drawing& drawing);

// The drawing as the terminal shows it once it has laid out again the
// rows of SHOWN, with the cursor at byte AT, at SHOWN's new width.
void reflow(Drawing& drawing, const DrawnLine& shown, std::size_t at, int window_rows);

// A drawing whose rows are no longer known, as one that filled a window
// that has changed size, which may now show rows from before it: the
// cursor, at byte AT, goes down past the end of LINE as it is laid out now
// and to the start of a new row, where the next drawing starts.  What was
// there is left as it is.
void start_below(ScreenWriter& out, const DrawnLine& line, std::size_t at, Drawing& drawing);

// Where the cursor at byte AT of SHOWN stands once the terminal has laid
// out again the rows of DRAWING at SHOWN's width: a cursor after the end
// stands at the start of the row below a line that ended at the margin
// (a line end parts them), else just after the line, waiting to wrap if
// that is the margin.
ScreenSpot reflowed_cursor(const Drawing& drawing, const DrawnLine& shown, std::size_t at);

// Writes the LENGTH bytes of TEXT as the line shows them; their columns.
int write_shown(ScreenWriter& out, const TextRules& rules, const char* text, std::size_t length);

}  // namespace druv

#endif  // DRUV_EDITOR_EDIT_DRAW_H_
