// The keys of the line editor, decoded from the bytes a terminal sends:
// control characters, the escape sequences of the cursor and function
// keys (xterm, VT220, rxvt and the Linux console, with or without Shift,
// Ctrl or Alt), the keypad in application mode, a lone Esc told from the
// start of a sequence by time, and the terminal's own reports (the
// cursor's place, mouse clicks, OSC and DCS replies), which are no keys.
#ifndef DRUV_EDITOR_EDIT_KEYS_H_
#define DRUV_EDITOR_EDIT_KEYS_H_

#include <cstddef>

namespace druv {

enum class Key : unsigned char {
  NONE,  // a sequence DRUV does not know, or a report that is no key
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
  PASTE_START,    // the mark before a bracketed paste: its text follows
  CURSOR_REPORT,  // ESC [ ROW ; COLUMN R: the cursor's place, or Shift-F3
};

struct KeyPress {
  Key key = Key::NONE;
  char text[8] = {};  // TEXT: the bytes typed
  std::size_t length = 0;
  int row = 0;  // CURSOR_REPORT
  int column = 0;
};

// How long after an Esc the next byte must come to belong to it.
constexpr int ESCAPE_SEQUENCE_MS = 50;

class KeyDecoder {
 public:
  // With UTF8, the bytes of a UTF-8 sequence make one key.
  explicit KeyDecoder(bool utf8 = false) : utf8_(utf8) {}

  // Starts afresh for a new line.
  void start_line(bool utf8) {
    utf8_ = utf8;
    state_ = State::GROUND;
    text_needed_ = 0;
  }

  // Takes one byte; writes the keys it completes into KEYS (room for 2:
  // a byte can end a broken sequence and be a key itself) and says how many.
  int take(unsigned char byte, KeyPress (&keys)[2]);

  // True while a sequence is begun: if its next byte does not come within
  // ESCAPE_SEQUENCE_MS, call take_timeout().
  bool waits_for_sequence() const { return state_ != State::GROUND || text_needed_ > 0; }
  // What was begun is all that comes: a lone Esc is the key, a sequence
  // cut short (Alt-[, say) is nothing, a UTF-8 sequence its bytes.
  KeyPress take_timeout();

 private:
  enum class State {
    GROUND,
    ESCAPE,
    CSI,
    SS3,
    LINUX_FUNCTION,
    MOUSE,          // the three bytes of an X10 mouse report
    STRING,         // an OSC, DCS, APC, PM or SOS string, to BEL or ESC backslash
    STRING_ESCAPE,  // an Esc inside one
  };
  static constexpr std::size_t MOST_PARAMETERS = 16;

  int take_ground(unsigned char byte, KeyPress (&keys)[2]);
  int take_escape(unsigned char byte, KeyPress (&keys)[2]);
  int take_csi(unsigned char byte, KeyPress (&keys)[2]);
  int take_ss3(unsigned char byte, KeyPress (&keys)[2]);
  int take_string(unsigned char byte, KeyPress (&keys)[2]);
  int take_text(unsigned char byte, KeyPress (&keys)[2]);
  KeyPress finish_csi(unsigned char final_byte);
  void begin_parameters(State state);
  int parameter(std::size_t index) const;
  int flush_text(KeyPress (&keys)[2]);

  bool utf8_;
  State state_ = State::GROUND;
  char parameters_[MOST_PARAMETERS] = {};
  std::size_t parameter_length_ = 0;
  bool parameters_overflowed_ = false;
  int mouse_bytes_left_ = 0;
  KeyPress text_;                // a UTF-8 sequence still being read
  std::size_t text_needed_ = 0;  // its whole length
};

}  // namespace druv

#endif  // DRUV_EDITOR_EDIT_KEYS_H_
