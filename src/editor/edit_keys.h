// The keys of the line editor, decoded from the bytes a terminal sends:
// control characters, the escape sequences of the cursor and function
// keys (xterm, VT220, rxvt and the Linux console), a lone Esc told from
// the start of a sequence by time, and bracketed pastes, whose text is
// taken as it stands.
#ifndef DRUV_EDITOR_EDIT_KEYS_H_
#define DRUV_EDITOR_EDIT_KEYS_H_

#include <cstddef>

namespace druv {

enum class Key : unsigned char {
  NONE,  // a sequence DRUV does not know, or the marks around a paste
  TEXT,  // characters to type: a whole UTF-8 sequence, or one byte
  ENTER,
  BACKSPACE,
  DELETE,
  LEFT,
  RIGHT,
  HOME,
  END,
  UP,
  DOWN,
  INSERT,
  ESCAPE,
  TAB,
  F1,
  F3,
  KILL_TO_END,    // Ctrl-K
  KILL_TO_START,  // Ctrl-U
  KILL_WORD,      // Ctrl-W
  END_OR_DELETE,  // Ctrl-D
};

struct KeyPress {
  Key key = Key::NONE;
  // TEXT: the bytes typed; a paste's Esc that starts no end mark keeps
  // the bytes after it that looked like one.
  char text[8] = {};
  std::size_t length = 0;
  bool pasted = false;  // TEXT and ENTER: from inside a bracketed paste
};

// How long after an Esc the next byte must come to belong to it.
constexpr int ESCAPE_SEQUENCE_MS = 50;

class KeyDecoder {
 public:
  // With UTF8, the bytes of a UTF-8 sequence make one key.
  explicit KeyDecoder(bool utf8 = false) : utf8_(utf8) {}

  // Starts afresh for a new line.  The rest of a paste that ended a line
  // may have gone to a program since, its end mark with it: what comes
  // now is typed.
  void start_line(bool utf8) {
    utf8_ = utf8;
    state_ = State::GROUND;
    pasting_ = false;
    text_needed_ = 0;
  }

  // Takes one byte; writes the keys it completes into KEYS (room for 2:
  // a byte can end a broken sequence and be a key itself) and says how many.
  int take(unsigned char byte, KeyPress (&keys)[2]);

  // True when an Esc waits for the bytes of its sequence: if none comes
  // within ESCAPE_SEQUENCE_MS, call take_timeout().
  bool waits_for_sequence() const { return state_ == State::ESCAPE; }
  // The Esc was typed alone.
  KeyPress take_timeout();

  // True inside a bracketed paste.
  bool pasting() const { return pasting_; }

 private:
  enum class State { GROUND, ESCAPE, CSI, SS3, LINUX_FUNCTION, PASTE_END };
  static constexpr std::size_t MOST_PARAMETERS = 8;

  int take_ground(unsigned char byte, KeyPress (&keys)[2]);
  int take_text(unsigned char byte, KeyPress (&keys)[2]);
  Key key_of_control(unsigned char byte) const;
  Key finish_csi(unsigned char final_byte);
  int take_paste_end(unsigned char byte, KeyPress (&keys)[2]);
  int flush_text(KeyPress (&keys)[2]);

  bool utf8_;
  State state_ = State::GROUND;
  bool pasting_ = false;
  char parameters_[MOST_PARAMETERS] = {};
  std::size_t parameter_length_ = 0;
  bool parameters_overflowed_ = false;
  KeyPress text_;                // a UTF-8 sequence still being read
  std::size_t text_needed_ = 0;  // its whole length
  std::size_t paste_end_matched_ = 0;
};

}  // namespace druv

#endif  // DRUV_EDITOR_EDIT_KEYS_H_
