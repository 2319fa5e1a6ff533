// Whole lines read at a terminal: the seam between console input, which
// takes a line byte by byte whatever gave it, and DRUV's line editor.
#ifndef DRUV_EDITOR_LINE_READER_H_
#define DRUV_EDITOR_LINE_READER_H_

#include <cstddef>

namespace druv {

// What a line is for: it picks the history that Up and Down recall and
// whether Tab completes file names.  One-key answers join no history.
enum class LineKind { KEY, ANSWER, COMMAND };

// The most a line holds, as the terminal's own line input holds at most
// 4095 bytes before its newline: what goes past it is dropped there too.
constexpr std::size_t EDIT_CAPACITY = 4095;

// A line as a person sent it: its bytes and the newline after them.
struct ConsoleLine {
  char text[EDIT_CAPACITY + 1];
  std::size_t length;  // the newline included
  bool too_long;       // bytes past its room were dropped: it is read as a line too long
};

enum class LineReadResult { LINE, END };

// The start of the screen line on which a line is read: the text of the
// prompt that DRUV has not written yet, for the reader to draw, and the
// column before it (-1: not known, as after a program wrote there).
struct LinePrompt {
  const char* text;
  std::size_t length;
  int column;
};

class LineReader {
 public:
  // Reads the next line of KIND after PROMPT, of which DRUV keeps LIMIT
  // bytes, into LINE; END at the end of input.
  virtual LineReadResult read_line(const LinePrompt& prompt, LineKind kind, int limit,
                                   ConsoleLine& line) = 0;

 protected:
  ~LineReader() = default;
};

}  // namespace druv

#endif  // DRUV_EDITOR_LINE_READER_H_
