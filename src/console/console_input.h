// The four operations through which DRUV reads standard input.  Each
// consumes exactly one whole line; at the end of input a prompt writes a
// line end and the program ends with status 0.
#ifndef DRUV_CONSOLE_CONSOLE_INPUT_H_
#define DRUV_CONSOLE_CONSOLE_INPUT_H_

#include <cstddef>

#include "editor/line_reader.h"

namespace druv {

// Line length that every caller of read_line passes; buffers hold one more.
constexpr int LINE_LENGTH = 80;

// The first character of the next line, 'A' to 'Z' lowered; '\n' for an
// empty line.  The rest of the line is dropped.
int read_command_key();

// How a line read with read_line came in: whole, cut to its size, or
// holding a NUL byte, which ends the stored string early.  A line that is
// both counts as holding the NUL.
enum class LineRead { WHOLE, CUT, HOLDS_NUL };

// Whether a line is read as one word, up to its first blank or tab, or as
// the whole line, blanks and tabs kept.
enum class ReadMode { WORD, WHOLE_LINE };

// The line reader behind read_line: BUFFER has room for SIZE + 1.
LineRead read_line_into(char* buffer, int size, ReadMode mode, LineKind kind);

// Reads the next line into BUFFER as a string of at most SIZE characters.
// In WHOLE_LINE mode blanks and tabs are kept; in WORD mode the text ends
// at the first of them.  Says whether the line was stored whole, was longer
// than SIZE and has been cut, or held a NUL among what was stored (a NUL
// in the part dropped after a blank does not count).  Every buffer must hold a whole 80-character
// line; a SIZE beyond the buffer is held to it.  KIND says what the line is for: at a terminal it
// picks the history that Up and Down recall and whether Tab completes file names (an OS command
// line, a one-key answer, or any other answer), and the editor rings the bell once past SIZE
// characters.
template <std::size_t N>
LineRead read_line(char (&buffer)[N], int size, ReadMode mode, LineKind kind = LineKind::ANSWER) {
  static_assert(N > LINE_LENGTH, "a line buffer holds 80 characters and the terminator");
  int room = static_cast<int>(N - 1);
  return read_line_into(buffer, size < room ? size : room, mode, kind);
}

// Puts READER to give whole lines from now on, as DRUV's line editor does
// at a terminal (null: the platform's console bytes, read as they come),
// and forgets all that was read of standard input.  main() hands over the
// machine's; a test, its double.
void read_lines_with(LineReader* reader);

// Drops the rest of the line unless C, just read, is its newline.
void flush_line(int c);

// Writes "\nHit return to continue ..." and drops the next line.
void wait_for_return();

}  // namespace druv

#endif  // DRUV_CONSOLE_CONSOLE_INPUT_H_
