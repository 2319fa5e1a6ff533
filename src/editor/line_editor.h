// DRUV's own line editor at a terminal, in the manner of the DOS buffered
// input it stands in for: the template keys F1 and F3, Esc to begin the
// line again, Insert to overwrite; the cursor keys, Home, End, Backspace,
// Delete, Ctrl-A/E/K/U/W; Up and Down through the lines given before at
// prompts of the same kind (R lines kept in the history file); Tab to
// complete file names; Ctrl-D on an empty line for the end of input.
//
// It only composes the bytes a person would have sent without it: on
// Enter the line goes to console input byte for byte with its newline,
// never cut (past the limit the bell rings once).  Nothing that comes is
// lost or taken for what it is not: bytes typed ahead wait for their
// prompt, a paste is read whole and its lines, kept as text, go to the
// prompts that follow, and the terminal's own reports are no keys.  An
// answer to where the cursor is that is still owed when a line is given
// is waited for before the terminal is given back, so that no program
// reads it.  Signals are recorded by the terminal and acted on here.
#ifndef DRUV_EDITOR_LINE_EDITOR_H_
#define DRUV_EDITOR_LINE_EDITOR_H_

#include <cstddef>

#include "editor/edit_complete.h"
#include "editor/edit_draw.h"
#include "editor/edit_history.h"
#include "editor/edit_input.h"
#include "editor/edit_keys.h"
#include "editor/edit_line.h"
#include "editor/line_reader.h"
#include "editor/terminal_reader.h"
#include "platform/file_system.h"
#include "platform/history_file.h"
#include "platform/terminal.h"

namespace druv {

// What the editor works with besides the terminal.
struct EditorServices {
  FileSystem& files;     // the folders Tab completes names from
  HistoryFile* history;  // where R lines are kept from one run to the next, or null
  const char* home;      // the home folder that "~/" stands for in an R line, or null
};

class LineEditor final : public LineReader {
 public:
  LineEditor(Terminal& terminal, const EditorServices& services);
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  LineReadResult read_line(const LinePrompt& prompt, LineKind kind, int limit,
                           ConsoleLine& line) override;

 private:
  enum class Step { GOING, DONE, ENDED };
  static constexpr int KINDS = 3;
  static constexpr std::size_t HOME_ROOM = 1024;

  // A drawing, gathered and written to the terminal at once.
  class Writer : public ScreenWriter {
   public:
    explicit Writer(Terminal& terminal) : terminal_(terminal) {}
    using ScreenWriter::write;
    void write(const char* data, std::size_t length) override;
    void flush();

   private:
    Terminal& terminal_;
    char data_[2048] = {};
    std::size_t used_ = 0;
  };

  void start(const LinePrompt& prompt, LineKind kind, int limit);
  Step edit(LineKind kind);
  int find_column();
  int ask_column();
  int ask_cursor_column();
  TerminalReader::Await await_answer(int timeout_ms);
  void settle();
  Step take_token(const Token& token, LineKind kind);
  Step take_key(KeyPress key, LineKind kind);
  void read_paste();
  Step take_pasted_line();
  void take_signal(int number, SignalAction action);
  void deliver_held_signal();
  void take_new_size();
  void find_start_again();
  void complete(LineKind kind);
  void show_names();
  DrawnLine drawn() const;
  DrawnLine shown() const;
  void draw();
  void move_below_line();
  void begin();
  void end();
  void remember(LineKind kind);

  Terminal& terminal_;
  FileSystem& files_;
  HistoryFile* history_file_;
  char home_[HOME_ROOM] = {};
  bool has_home_ = false;
  Writer out_{terminal_};
  bool history_loaded_ = false;
  History histories_[KINDS];  // by LineKind; KEY's stays empty
  char templates_[KINDS][EDIT_CAPACITY] = {};
  std::size_t template_lengths_[KINDS] = {};
  TerminalReader reader_{terminal_};
  LineEdit line_;
  bool too_long_ = false;  // a pasted line too long went into the line
  TextRules rules_;
  const char* prompt_ = "";
  std::size_t prompt_length_ = 0;
  int start_column_ = 0;
  TerminalSize size_{80, 24};
  Drawing drawing_;
  // The line as the screen shows it, to lay out again after a resize.
  char shown_text_[EDIT_CAPACITY] = {};
  std::size_t shown_length_ = 0;
  std::size_t shown_cursor_ = 0;
  bool dirty_ = false;  // the line changed since it was drawn
  FileNameCompletion completion_;
  bool tab_lists_ = false;  // the last key was a Tab that added nothing: the next lists
  PastedLines pasted_;
  bool paste_dropped_ = false;  // some of the last paste was dropped: its first line rings the bell
  bool settling_ = false;  // the line is given: a signal waits until the terminal is given back
};

}  // namespace druv

#endif  // DRUV_EDITOR_LINE_EDITOR_H_
