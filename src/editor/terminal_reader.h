// The one reader of what the terminal sends the line editor: its bytes
// split into tokens (a character, a control sequence with its parameters,
// an SS3, a string, a mouse report, a lone Esc, the marks around a paste,
// the answer to where the cursor is), each with its raw bytes.  It alone
// asks where the cursor is and keeps the answers owed: an answer is taken
// out wherever and whenever it comes, and is never a key.
//
// Outside a paste it reads a byte at a time, so that nothing after the
// line being edited is read (it may be a program's input); inside one it
// reads what waits in large reads, and splits at the end mark there.
#ifndef DRUV_EDITOR_TERMINAL_READER_H_
#define DRUV_EDITOR_TERMINAL_READER_H_

#include <cstddef>
#include <cstdint>

#include "platform/terminal.h"

namespace druv {

enum class TokenKind : unsigned char {
  TEXT,           // a character (a byte, or a whole UTF-8 sequence); in a paste, a run of its text
  CONTROL,        // ESC [ and its parameters up to a final byte; also the Linux console's ESC [ [ X
  SS3,            // ESC O, a modifier maybe, and a final byte: the keypad, F1 to F4
  STRING,         // OSC, DCS, APC, PM or SOS, to BEL or ESC backslash: a reply, no key
  MOUSE,          // ESC [ M and three bytes: an X10 mouse report
  ESCAPE,         // a lone Esc: nothing followed it soon, or another Esc did
  BROKEN,         // Alt and a key, or a sequence cut short by silence or by a byte not its own
  CURSOR_ANSWER,  // ESC [ ROW ; COLUMN R, the answer to where the cursor is (or Shift-F3)
  PASTE_START,    // ESC [ 200 ~: the bytes up to PASTE_END are pasted text
  PASTE_END,      // ESC [ 201 ~, inside a paste
  // What came instead of bytes:
  SIGNAL,   // a signal the terminal recorded
  TIMEOUT,  // nothing came in the time given
  END,      // the terminal's input has ended
};

struct Token {
  TokenKind kind;
  const unsigned char* bytes;  // the raw bytes, good until the reader is used again
  std::size_t length;
  int signal;           // SIGNAL: its number and what it asks
  SignalAction action;  // SIGNAL
};

// What a control sequence holds, read from its raw bytes.
struct SequenceParts {
  static constexpr int MOST_KEPT = 4;
  unsigned char marker = 0;  // '<' to '?' first (a private sequence), '[' for ESC [ [ X, or none
  unsigned char final_byte = 0;
  bool plain = true;  // only digits and ';' between the marker and the final byte
  int count = 0;      // the parameters, split at ';'
  int parameters[MOST_KEPT] = {-1, -1, -1, -1};  // the first ones; -1 where left out
};

// A parameter as large as this or larger counts as this: no number wraps
// round to another.
constexpr int MOST_PARAMETER = 65535;

// How long after an Esc, or any byte of a sequence begun, the next must
// come to belong to it.
constexpr int ESCAPE_SEQUENCE_MS = 50;

// How long after a question its answer is worth waiting for: from a
// terminal that has not answered yet (one that never does costs this
// once), and from one that has.
constexpr int FIRST_ANSWER_MS = 500;
constexpr int LATE_ANSWER_MS = 2000;

// The parts of a CONTROL, SS3 or CURSOR_ANSWER token.
SequenceParts parts_of(const Token& token);

// Finds where the first token of the bytes that have come ends.  It keeps
// what it has scanned of a token begun, so that each byte is looked at once.
class TokenSplitter {
 public:
  void set_utf8(bool utf8) { utf8_ = utf8; }
  bool in_paste() const { return paste_; }
  // A paste that ended without its end mark: what follows is typed.
  void leave_paste();
  // The length of the first token of the LENGTH bytes at BYTES (the
  // token begun, and what came after it), its kind in KIND; 0 while it
  // may go on.  With ANSWER_OWED a cursor answer inside a paste is one.
  std::size_t split(const unsigned char* bytes, std::size_t length, bool answer_owed,
                    TokenKind* kind);
  // Nothing more has come for a while: the token begun is what came of it.
  std::size_t split_at_silence(std::size_t length, TokenKind* kind);
  // The token begun fills all room: what came of it goes now, and the rest
  // of it follows as a token of its own that is no key.
  std::size_t cut(std::size_t length, TokenKind* kind);

 private:
  enum class State : unsigned char {
    START,
    UTF8,
    ESCAPE,
    CSI,
    LINUX_KEY,
    MOUSE,
    SS3,
    STRING,
    STRING_ESCAPE,
  };

  std::size_t split_ground(const unsigned char* bytes, std::size_t length, TokenKind* kind);
  std::size_t split_pasted(const unsigned char* bytes, std::size_t length, bool answer_owed,
                           TokenKind* kind);
  std::size_t next_state(const unsigned char* bytes, std::size_t at, TokenKind* kind);
  std::size_t finish(std::size_t length, TokenKind kind, TokenKind* given);

  bool utf8_ = false;
  bool paste_ = false;
  State state_ = State::START;
  std::size_t scanned_ = 0;  // of the token begun
  std::size_t needed_ = 0;   // UTF8: the sequence's length; MOUSE: the bytes left
  bool cut_ = false;         // the token begun lost its start to cut()
};

class TerminalReader {
 public:
  // What waiting for the cursor's answer came to.
  enum class Await {
    ANSWERED,     // the answer to the last question came
    SILENCE,      // it did not come in the time given
    INTERRUPTED,  // a signal came (held for next()), the input ended, or room ran out
    PASTE,        // a paste began: read it with next_pasted(), then wait again
  };

  explicit TerminalReader(Terminal& terminal) : terminal_(terminal) {}
  TerminalReader(const TerminalReader&) = delete;
  TerminalReader& operator=(const TerminalReader&) = delete;

  void set_utf8(bool utf8) { splitter_.set_utf8(utf8); }

  // The next token: a signal held first, then what came while an answer
  // was waited for, then what comes, waiting at most TIMEOUT_MS for it
  // (-1: as long as it takes).  A sequence begun waits ESCAPE_SEQUENCE_MS
  // for its next byte.
  Token next(int timeout_ms);
  // Inside a paste: its next token as it comes, text or its end mark.
  Token next_pasted(int timeout_ms);
  // The paste ended without its end mark.
  void end_paste() { splitter_.leave_paste(); }
  bool in_paste() const { return splitter_.in_paste(); }

  // Whether anything waits to be read, the terminal looked at without a
  // wait; what it had is kept.
  bool input_waits();
  // Tokens that came while an answer was waited for wait for next().
  bool has_queued() const { return !queue_.empty() || signal_held_ || held_back_; }

  // Asks the terminal where its cursor is, unless it is taken for one
  // that does not answer; whether it asked.
  bool ask_cursor();
  // Waits up to TIMEOUT_MS in all for the answers owed, keeping what comes
  // before them for next().
  Await await_answer(int timeout_ms);
  // The column of the last answer, counted from 1.
  int answered_column() const { return answered_column_; }
  // Answers are owed and still waited for.
  bool awaits_answer() const { return owed_ > 0 && !silent_; }
  // How much longer the answers owed are worth waiting for, in
  // milliseconds from now: up to FIRST_ANSWER_MS from the last question
  // for a terminal that has not answered yet, up to LATE_ANSWER_MS for
  // one that has (its answer comes; a busy or distant terminal is slow).
  int answer_time_left();
  // The answers owed have not come in their time: the terminal is asked
  // no more until they have, and each is taken out when it comes all the
  // same, never a key.
  void stop_asking() { silent_ = owed_ > 0; }

  // A signal that came while an answer was waited for, or null.
  const Token* held_signal() const { return signal_held_ ? &held_ : nullptr; }
  void drop_held_signal() { signal_held_ = false; }
  // Keeps a signal for next() to give first.
  void hold_signal(int number, SignalAction action) {
    held_ = {TokenKind::SIGNAL, nullptr, 0, number, action};
    signal_held_ = true;
  }

 private:
  // What came while an answer was waited for, in order.
  class Queue {
   public:
    static constexpr std::size_t ROOM = 8192;
    bool empty() const { return first_ == last_; }
    std::size_t free_bytes() const { return ROOM - bytes_used_; }
    bool push(const Token& token);
    Token pop();

   private:
    struct Entry {
      TokenKind kind;
      std::uint16_t length;
    };
    // Written before they are read: pages a reader of few tokens never touches.
    unsigned char bytes_[ROOM];
    Entry entries_[ROOM];
    std::size_t first_ = 0;
    std::size_t last_ = 0;
    std::size_t bytes_taken_ = 0;  // of the entries before first_
    std::size_t bytes_used_ = 0;
  };

  static constexpr std::size_t ROOM = 1 << 16;  // a large read inside a paste

  Token live_token(int timeout_ms);
  bool take_if_answer(const Token& token);
  bool read_more(int timeout_ms, Token* instead);
  Token take(std::size_t length, TokenKind kind);

  Terminal& terminal_;
  TokenSplitter splitter_;
  unsigned char buffer_[ROOM];  // read, from start_ to end_ not yet a token; written before read
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  Queue queue_;
  Token back_{};  // too long for the queue: it comes after it, its bytes still in buffer_
  bool held_back_ = false;
  Token held_{TokenKind::SIGNAL, nullptr, 0, 0, SignalAction::END};
  bool signal_held_ = false;
  int owed_ = 0;               // questions asked whose answers have not come
  std::int64_t asked_at_ = 0;  // the last question, by the terminal's clock
  bool answered_ = false;      // the terminal has answered a question
  bool silent_ = false;        // the answers owed did not come in their time
  int answered_row_ = 0;
  int answered_column_ = 0;
  bool just_answered_ = false;  // nothing has come since the last answer
};

}  // namespace druv

#endif  // DRUV_EDITOR_TERMINAL_READER_H_
