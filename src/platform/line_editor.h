// Line editing at a terminal, with libedit: each answer is read whole, with
// the cursor keys, Home/End, Backspace/Delete, Ctrl-A/E/K/U/W, F3 as in
// DOS, Up/Down through a history of command lines and one of other answers,
// and Tab completing file names; a line never grows past its limit.  The
// terminal is in the editor's mode only while a line is read.
#ifndef DRUV_PLATFORM_LINE_EDITOR_H_
#define DRUV_PLATFORM_LINE_EDITOR_H_

#include "platform/platform.h"

namespace druv {

class LineEditor {
 public:
  // Draws PROMPT, the text of the prompt's screen line that is not written
  // yet, and reads one line of at most LIMIT characters (never more than
  // LONGEST_EDITED_LINE) into LINE, as a string without its newline.  END
  // at the end of input; after a read error also sets *READ_ERROR to its
  // errno.
  virtual EditedLine read_line(const char* prompt, LineKind kind, int limit, EditedText& line,
                               int* read_error) = 0;

 protected:
  ~LineEditor() = default;
};

// DRUV_HAVE_LINE_EDITOR is set for druv_core's own files, which alone
// include this header.
#if DRUV_HAVE_LINE_EDITOR
// The editor of standard input, or null unless standard input and standard
// error are terminals, TERM names one that is not "dumb" and DRUV_NO_EDIT
// is not 1.  There is one editor, kept in static storage.
LineEditor* open_line_editor();

// Saves the command history, gives the terminal back and closes the
// editor, if one is open.
void close_line_editor();
#else
// This build has no line editor: the terminal's own line input reads.
inline LineEditor* open_line_editor() { return nullptr; }
inline void close_line_editor() {}
#endif

}  // namespace druv

#endif  // DRUV_PLATFORM_LINE_EDITOR_H_
