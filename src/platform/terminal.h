// What DRUV's own line editor needs of the terminal behind standard input
// and standard error: its editing mode and the signals that concern it,
// bytes in and out, its size, and how the bytes of a line are characters.
#ifndef DRUV_PLATFORM_TERMINAL_H_
#define DRUV_PLATFORM_TERMINAL_H_

#include <cstddef>
#include <cstdint>

namespace druv {

// How the bytes of a line are characters at this terminal: whole UTF-8
// sequences when the locale says so, with how many columns a printable
// code point takes (0: it joins the one before; -1: it is none); else one
// a byte, those past ASCII printable (one column each) only when the
// locale's character set has them, as the ISO 8859 sets do from 0xA0.
struct TextRules {
  bool utf8 = false;
  int (*width)(std::uint32_t code_point) = nullptr;  // null: one column each
  bool single_byte = false;  // not UTF-8: the locale has characters from 0xA0
};

// What a signal that came while a line was edited asks of the editor.
enum class SignalAction {
  END,       // the terminal back, then the signal's own end (INT, TERM, HUP, ...)
  STOP,      // the terminal back while stopped (TSTP, TTIN, TTOU)
  CONTINUE,  // continued by someone else's SIGCONT: the mode again, a redraw
  RESIZE,    // the window changed size: a redraw at the new size
};

struct TerminalSize {
  int columns;
  int rows;
};

struct TerminalInput {
  enum Kind { BYTES, TIMEOUT, END, SIGNAL } kind;
  std::size_t count;    // BYTES: how many were read
  int number;           // SIGNAL: the signal
  SignalAction action;  // SIGNAL
};

class Terminal {
 public:
  // UTF-8 when the locale (LC_ALL, LC_CTYPE, LANG) names it.
  virtual TextRules text_rules() = 0;
  // The window's size; 80 x 24 when the terminal does not say.
  virtual TerminalSize size() = 0;

  // The editing mode (no canonical input, no echo, CR read as it comes)
  // and the recording of the signals that concern the editor, until
  // end_editing(), which gives the terminal back as it was found.
  virtual void begin_editing() = 0;
  virtual void end_editing() = 0;

  // Up to MOST bytes that have come, into BYTES, waiting at most
  // TIMEOUT_MS for the first (-1: as long as it takes); or why there are
  // none.  A recorded signal comes first.  A read that fails gives the
  // terminal back and ends DRUV, saying why.
  virtual TerminalInput read(unsigned char* bytes, std::size_t most, int timeout_ms) = 0;
  // Writes all of DATA after all of DRUV's output, waiting while the
  // terminal holds its output back (Ctrl-S).
  virtual void write(const char* data, std::size_t length) = 0;
  // A clock that never goes back, in milliseconds from any start: how long
  // an answer has been waited for.
  virtual std::int64_t milliseconds() = 0;

  // With the terminal given back: ends the program as SIGNAL does (END),
  // or stops it and returns once it is continued (STOP).
  virtual void deliver(int signal, SignalAction action) = 0;

 protected:
  ~Terminal() = default;
};

}  // namespace druv

#endif  // DRUV_PLATFORM_TERMINAL_H_
