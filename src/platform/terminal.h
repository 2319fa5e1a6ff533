// What DRUV's own line editor needs of the terminal behind standard input
// and standard error: its editing mode and the signals that concern it,
// bytes in and out, its width and character widths, the prompt DRUV was
// about to write, and the two files the editor keeps for the user (the
// names in a folder for completion, the history of R lines).
#ifndef DRUV_PLATFORM_TERMINAL_H_
#define DRUV_PLATFORM_TERMINAL_H_

#include <cstddef>
#include <cstdint>

#include "platform/output_buffer.h"

namespace druv {

// How the bytes of a line are characters at this terminal: one a byte, or
// whole UTF-8 sequences when the locale says so, and how many columns a
// printable code point takes (-1: it is none).
struct TextRules {
  bool utf8 = false;
  int (*width)(std::uint32_t code_point) = nullptr;  // null: one column each
};

// What a signal that came while a line was edited asks of the editor.
enum class SignalAction {
  END,       // the terminal back, then the signal's own end (INT, TERM, HUP, ...)
  STOP,      // the terminal back while stopped (TSTP, TTIN, TTOU)
  CONTINUE,  // continued by someone else's SIGCONT: the mode again, a redraw
  RESIZE,    // the window changed size: a redraw at the new width
};

struct TerminalInput {
  enum Kind { BYTE, TIMEOUT, END, SIGNAL } kind;
  unsigned char byte;   // BYTE
  int number;           // SIGNAL: the signal
  SignalAction action;  // SIGNAL
};

// The text of the prompt's last screen line, taken out of DRUV's output.
using PromptText = OutputBuffer::UnfinishedLine;

// Told the entries of a folder, one at a time.
class FolderVisitor {
 public:
  virtual void entry(const char* name, bool is_folder) = 0;

 protected:
  ~FolderVisitor() = default;
};

// Told the lines of the history file, oldest first.
class HistoryVisitor {
 public:
  virtual void line(const char* text, std::size_t length) = 0;

 protected:
  ~HistoryVisitor() = default;
};

class Terminal {
 public:
  // UTF-8 when the locale (LC_ALL, LC_CTYPE, LANG) names it.
  virtual TextRules text_rules() = 0;
  virtual int columns() = 0;

  // Takes out of DRUV's unwritten output the start of the screen line the
  // editor draws as its prompt, and writes all that comes before it.  The
  // column the prompt starts in, or -1 when a program has run since DRUV
  // last ended a line, so that nobody knows.
  virtual int take_prompt(PromptText& prompt) = 0;

  // The editing mode (no canonical input, no echo) and the recording of
  // the signals that concern the editor, until end_editing().
  virtual void begin_editing() = 0;
  virtual void end_editing() = 0;

  // The next byte, waiting at most TIMEOUT_MS (-1: as long as it takes);
  // or why there is none.  A recorded signal comes first.  A read that
  // fails gives the terminal back and ends DRUV, saying why.
  virtual TerminalInput read(int timeout_ms) = 0;
  // True when a byte can be read at once.
  virtual bool input_pending() = 0;
  virtual void write(const char* data, std::size_t length) = 0;

  // With the terminal given back: ends the program as SIGNAL does (END),
  // or stops it and returns once it is continued (STOP).
  virtual void deliver(int signal, SignalAction action) = 0;

  // The entries of FOLDER ("" for the current one).
  virtual void list_folder(const char* folder, FolderVisitor& visitor) = 0;
  // The user's HOME, or null.
  virtual const char* home_folder() = 0;
  // The lines of the history file that can be trusted.
  virtual void load_history(HistoryVisitor& visitor) = 0;
  // Adds a line to the history file, if it can.
  virtual void save_history(const char* text, std::size_t length) = 0;

 protected:
  ~Terminal() = default;
};

}  // namespace druv

#endif  // DRUV_PLATFORM_TERMINAL_H_
