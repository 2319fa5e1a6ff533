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
};

enum class LineReadResult { LINE, END };

class LineReader {
 public:
  // Reads the next line of KIND, of which DRUV keeps LIMIT bytes, into
  // LINE; END at the end of input.  Draws the prompt's last screen line.
  virtual LineReadResult read_line(LineKind kind, int limit, ConsoleLine& line) = 0;

 protected:
  ~LineReader() = default;
};

// The reader of whole lines, or null when standard input is read byte by
// byte as it comes.
LineReader* line_reader();

// Makes READER give every line from now on (null: none); for tests.
void set_line_reader(LineReader* reader);

}  // namespace druv

#endif  // DRUV_EDITOR_LINE_READER_H_
