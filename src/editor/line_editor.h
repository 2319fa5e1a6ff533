// DRUV's own line editor at a terminal, in the manner of the DOS buffered
// input it stands in for: the template keys F1 and F3, Esc to begin the
// line again, Insert to overwrite; the cursor keys, Home, End, Backspace,
// Delete, Ctrl-A/E/K/U/W; Up and Down through the lines given before at
// prompts of the same kind (R lines kept in the history file); Tab to
// complete file names; Ctrl-D on an empty line for the end of input.
//
// It only composes the bytes a person would have sent without it: on
// Enter the line goes to console input byte for byte with its newline,
// never cut (past the limit the bell rings once), and a paste goes in as
// it stands.  Signals are recorded by the terminal and acted on here.
#ifndef DRUV_EDITOR_LINE_EDITOR_H_
#define DRUV_EDITOR_LINE_EDITOR_H_

#include <cstddef>
#include <cstdint>

#include "editor/edit_complete.h"
#include "editor/edit_draw.h"
#include "editor/edit_history.h"
#include "editor/edit_keys.h"
#include "editor/edit_line.h"
#include "editor/line_reader.h"
#include "platform/terminal.h"

namespace druv {

class LineEditor : public LineReader, private HistoryVisitor {
 public:
  explicit LineEditor(Terminal& terminal) : terminal_(terminal) {}
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  LineReadResult read_line(LineKind kind, int limit, ConsoleLine& line) override;

 private:
  enum class Step { GOING, DONE, ENDED };
  static constexpr int KINDS = 3;
  static constexpr std::size_t QUEUE_ROOM = 64;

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

  // The line at the last Tab that added nothing, to tell the second.
  struct Snapshot {
    std::uint64_t hash = 0;
    std::size_t length = 0;
    std::size_t cursor = 0;
    bool valid = false;
    bool operator==(const Snapshot& other) const {
      return valid && other.valid && hash == other.hash && length == other.length &&
             cursor == other.cursor;
    }
  };

  void line(const char* text, std::size_t length) override;  // from the history file
  void start(LineKind kind, int limit);
  Step take_input(LineKind kind);
  Step take_key(const KeyPress& key, LineKind kind);
  void take_signal(int number, SignalAction action);
  TerminalInput next_input(int timeout_ms);
  bool input_pending();
  int probe_column();
  void complete(LineKind kind);
  void show_names();
  DrawnLine drawn() const;
  void draw();
  void move_below_line();
  void begin();
  void end();
  void remember(LineKind kind);
  Snapshot snapshot() const;

  Terminal& terminal_;
  Writer out_{terminal_};
  bool history_loaded_ = false;
  History histories_[KINDS];  // by LineKind; KEY's stays empty
  char templates_[KINDS][EDIT_CAPACITY] = {};
  std::size_t template_lengths_[KINDS] = {};
  KeyDecoder decoder_;
  LineEdit line_;
  TextRules rules_;
  PromptText prompt_ = {};
  std::size_t prompt_length_ = 0;
  int start_column_ = 0;
  int width_ = 80;
  int cursor_row_ = 0;  // the terminal's cursor, rows below the prompt's
  bool dirty_ = false;  // the line changed since it was drawn
  FileNameCompletion completion_;
  Snapshot listed_;
  unsigned char queue_[QUEUE_ROOM] = {};  // bytes read while the cursor was asked for
  std::size_t queue_start_ = 0;
  std::size_t queue_end_ = 0;
  TerminalInput held_signal_{TerminalInput::TIMEOUT, 0, 0, SignalAction::END};
  bool signal_held_ = false;
};

// The editor of the platform's terminal, or null when it has none.
LineReader* terminal_line_editor();

}  // namespace druv

#endif  // DRUV_EDITOR_LINE_EDITOR_H_
