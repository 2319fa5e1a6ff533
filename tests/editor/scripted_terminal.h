// A terminal for the line editor's tests.  What comes in is a script of
// bytes, silences, signals and resizes; what goes out lands on a screen
// that lays it out as a terminal of that size does: rows that wrap and
// scroll, laid out again when the width changes, as tmux does, and an
// answer to where its cursor is that the script puts where it lands.
#ifndef DRUV_TESTS_EDITOR_SCRIPTED_TERMINAL_H_
#define DRUV_TESTS_EDITOR_SCRIPTED_TERMINAL_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/terminal.h"

namespace druv {

// The rows and the cursor of a terminal's window, and the rows that have
// scrolled out of it above.
class Screen {
 public:
  // With UTF8, bytes are read as UTF-8 and WIDTH gives the columns of a
  // code point (0: it joins the one before); else each byte is one column.
  Screen(int columns, int rows, bool utf8, int (*width)(std::uint32_t));

  // Takes bytes as a terminal does: characters, CR, LF, BS, BEL and the
  // cursor, erase and mode sequences a line editor writes.
  void write(const std::string& bytes);
  // The window gets a new size; the rows of each line are laid out again
  // (at the same size nothing changes).
  void resize(int columns, int rows);

  // The window's rows, blanks at their ends dropped, and empty rows at
  // the bottom too.
  std::vector<std::string> window() const;
  // Every line from the first row written, those scrolled away included,
  // its wrapped rows joined, blanks at its end dropped.
  std::vector<std::string> lines() const;
  // Where the cursor is in the window; one that waits to wrap at the end
  // of a full row is at its last column.
  int cursor_row() const { return cursor_line_ - top(); }
  int cursor_column() const { return cursor_column_; }
  bool waits_to_wrap() const { return wrap_pending_; }

  // The oldest answer to an "ESC [ 6 n" not yet sent (or the one AFTER
  // answers after it), or "" when none waits: a terminal answers each, in
  // order.
  std::string answer(std::size_t after = 0) const {
    return after < answers_.size() ? answers_[after] : "";
  }
  void forget_answer() {
    if (!answers_.empty()) answers_.pop_front();
  }

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int bells = 0;
  bool bracketed_paste = false;
  int unknown_sequences = 0;  // sequences this screen does not know

 private:
  struct Cell {
    std::string glyph;  // a character and what joins it; "" for a blank
    int width = 1;      // 2 for a wide character, 0 for the cell after it
  };
  struct Line {
    std::vector<Cell> cells;
    bool wrapped = false;  // it goes on in the next line
  };

  int top() const { return static_cast<int>(lines_.size()) - rows_; }
  Line& current() { return lines_[static_cast<std::size_t>(cursor_line_)]; }
  void take_byte(unsigned char byte);
  void take_code_point(const std::string& bytes, std::uint32_t point);
  void take_sequence(char final_byte);
  void put(const std::string& glyph, int width);
  void line_feed();
  void erase(Line& line, int from, int to);
  void move_to(int row, int column);

  int columns_;
  int rows_;
  bool utf8_;
  int (*width_)(std::uint32_t);
  std::vector<Line> lines_;
  int cursor_line_ = 0;
  int cursor_column_ = 0;
  bool wrap_pending_ = false;
  // The last cell written, which a mark or what a joiner joins goes into.
  int last_line_ = -1;
  int last_column_ = -1;
  bool after_joiner_ = false;
  // The parser: GROUND, after an Esc, inside "ESC [", a UTF-8 sequence.
  enum class Parse { GROUND, ESCAPE, CSI } parse_ = Parse::GROUND;
  std::string parameters_;
  std::string sequence_;  // a UTF-8 sequence being read
  std::size_t sequence_needed_ = 0;
  std::deque<std::string> answers_;
};

// What a step of a script is.  Each step comes a little after the one
// before: a look at what is there sees nothing between them, while any
// wait sees the next come; a silence outlasts every wait, and a pause
// outlasts the waits it is longer than.  The terminal's clock moves only
// by the time waited through a silence or a pause.
struct Event {
  enum Kind { BYTES, LATER, SILENCE, PAUSE, ANSWER, SIGNAL, RESIZE } kind;
  std::string bytes;      // BYTES; SIGNAL with STOP: what the shell writes while DRUV is stopped
  std::size_t taken = 0;  // BYTES: how many have been read
  int number = 0;         // SIGNAL; PAUSE: the milliseconds left of it
  SignalAction action = SignalAction::END;
  int columns = 0;  // RESIZE, and SIGNAL with STOP when the window changes while stopped
  int rows = 0;
};

// Bytes that have come, all at once.
Event typed(const std::string& bytes);
// What follows comes a little later: a look at what is there sees nothing.
Event later();
// Time passes with nothing: a read that waits for a while gives up.
Event silence();
// MS milliseconds pass with nothing: a read that waits less gives up, one
// that waits longer sees what follows.
Event pause(int ms);
// The terminal's answer to where its cursor is lands here.
Event answer();
// A signal; for STOP, what happens while DRUV is stopped: the shell's
// words, and the window's new size (0: as it was).
Event signal(int number, SignalAction action, const std::string& shell_writes = "", int columns = 0,
             int rows = 0);
// The window is resized, then SIGWINCH comes.
Event resized(int columns, int rows);

class ScriptedTerminal : public Terminal {
 public:
  ScriptedTerminal(int columns, int rows, bool utf8);

  // Events that come after those given before.
  void add(const std::vector<Event>& events);
  // The bytes of the script no read has taken, answers included: what a
  // program started now would read.
  std::string unread() const;
  // A program reads them all.
  void drop_unread();
  // The editor is told RULES, whatever the screen does with the bytes: a
  // locale that is not the terminal's.
  void use_rules(const TextRules& rules);

  TextRules text_rules() override { return rules_; }
  TerminalSize size() override { return {screen.columns(), screen.rows()}; }
  void begin_editing() override;
  void end_editing() override;
  TerminalInput read(unsigned char* bytes, std::size_t most, int timeout_ms) override;
  void write(const char* data, std::size_t length) override;
  std::int64_t milliseconds() override { return now; }
  void deliver(int signal, SignalAction action) override;

  Screen screen;
  std::string written;         // every byte the editor wrote
  bool editing = false;        // between begin_editing and end_editing
  std::vector<int> delivered;  // the signals delivered, the terminal given back for each
  bool ended = false;          // a signal that ends DRUV was delivered
  std::size_t bytes_read = 0;
  std::int64_t now = 0;                 // the clock, in milliseconds
  std::size_t reads = 0;                // calls of read
  int resizes = 0;                      // RESIZE events read
  std::vector<std::string> complaints;  // what the editor did that a terminal does not allow
  bool strict = true;                   // off: an answer where nothing was asked is dropped

 private:
  TextRules rules_;
  std::deque<Event> events_;
  Event stop_;                  // the STOP signal read last, for deliver
  bool between_steps_ = false;  // the last step is all taken, the next not come yet
};

}  // namespace druv

#endif  // DRUV_TESTS_EDITOR_SCRIPTED_TERMINAL_H_
