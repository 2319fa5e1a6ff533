// The keys of the line editor, looked up from the tokens the terminal
// sends: control characters, the escape sequences of the cursor and
// function keys (xterm, VT220, rxvt and the Linux console, with or without
// Shift, Ctrl or Alt) and the keypad in application mode.  The terminal's
// own reports (mouse clicks, OSC and DCS replies, an answer no question
// asked for) are no keys.
#ifndef DRUV_EDITOR_EDIT_KEYS_H_
#define DRUV_EDITOR_EDIT_KEYS_H_

#include <cstddef>

#include "editor/terminal_reader.h"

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
};

struct KeyPress {
  Key key = Key::NONE;
  char text[8] = {};  // TEXT: the bytes typed
  std::size_t length = 0;
};

// The key TOKEN is; NONE for one that is no key.
KeyPress key_of(const Token& token);

}  // namespace druv

#endif  // DRUV_EDITOR_EDIT_KEYS_H_
