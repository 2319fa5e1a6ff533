#include "editor/edit_keys.h"

#include <cstring>

#include "editor/edit_text.h"

namespace druv {

namespace {

constexpr unsigned char ESC = 0x1B;
constexpr unsigned char BELL = 0x07;
constexpr unsigned char CANCEL = 0x18;
constexpr unsigned char SUBSTITUTE = 0x1A;
constexpr unsigned char BACKSPACE_BYTE = 0x08;
constexpr unsigned char DELETE_BYTE = 0x7F;
constexpr int MOUSE_REPORT_BYTES = 3;

constexpr unsigned char control(char letter) { return static_cast<unsigned char>(letter - '@'); }

struct ControlKey {
  unsigned char byte;
  Key key;
};

constexpr ControlKey CONTROL_KEYS[] = {
    {'\r', Key::ENTER},
    {'\n', Key::ENTER},
    {BACKSPACE_BYTE, Key::BACKSPACE},
    {DELETE_BYTE, Key::BACKSPACE},
    {'\t', Key::TAB},
    {control('A'), Key::HOME},
    {control('E'), Key::END},
    {control('K'), Key::KILL_TO_END},
    {control('U'), Key::KILL_TO_START},
    {control('W'), Key::KILL_WORD},
    {control('D'), Key::END_OR_DELETE},
};

// The keys of "ESC [ N ~" by N, a modifier after it or not.
struct NumberedKey {
  int number;
  Key key;
};

constexpr NumberedKey NUMBERED_KEYS[] = {
    {1, Key::HOME},   {7, Key::HOME}, {4, Key::END}, {8, Key::END},           {3, Key::DELETE},
    {2, Key::INSERT}, {11, Key::F1},  {13, Key::F3}, {200, Key::PASTE_START},
};

// The keys by the last byte of "ESC [ ..." or "ESC O ...".
struct FinalKey {
  unsigned char final_byte;
  Key key;
};

constexpr FinalKey FINAL_KEYS[] = {
    {'A', Key::UP},   {'B', Key::DOWN}, {'C', Key::RIGHT}, {'D', Key::LEFT},
    {'H', Key::HOME}, {'F', Key::END},  {'P', Key::F1},    {'R', Key::F3},
};

// The keypad in application mode, "ESC O" and a letter: Enter, and the
// characters its other keys type.
constexpr char KEYPAD_ENTER = 'M';
constexpr char KEYPAD_LETTERS[] = "jklmnopqrstuvwxyX";
constexpr char KEYPAD_TYPES[] = "*+,-./0123456789=";

// The strings a terminal sends as replies, after the Esc: OSC, DCS, APC,
// PM and SOS.  Nothing in them is a key.
bool starts_string(unsigned char byte) {
  return byte != '\0' && std::strchr("]P_^X", byte) != nullptr;
}

bool private_parameters(unsigned char byte) { return byte >= '<' && byte <= '?'; }

Key key_of_final(unsigned char final_byte) {
  for (const FinalKey& final_key : FINAL_KEYS) {
    if (final_key.final_byte == final_byte) return final_key.key;
  }
  return Key::NONE;
}

Key key_of_control(unsigned char byte) {
  for (const ControlKey& control_key : CONTROL_KEYS) {
    if (control_key.byte == byte) return control_key.key;
  }
  return Key::TEXT;  // typed into the line, as the terminal's own input does
}

KeyPress text_key(const char* bytes, std::size_t length) {
  KeyPress key;
  key.key = Key::TEXT;
  std::memcpy(key.text, bytes, length);
  key.length = length;
  return key;
}

KeyPress plain_key(Key key) {
  KeyPress press;
  press.key = key;
  return press;
}

int emit(KeyPress (&keys)[2], int count, KeyPress key) {
  if (key.key == Key::NONE) return count;
  keys[count] = key;
  return count + 1;
}

}  // namespace

int KeyDecoder::take(unsigned char byte, KeyPress (&keys)[2]) {
  switch (state_) {
    case State::GROUND: return take_ground(byte, keys);
    case State::ESCAPE: return take_escape(byte, keys);
    case State::CSI: return take_csi(byte, keys);
    case State::SS3: return take_ss3(byte, keys);
    case State::LINUX_FUNCTION:
      state_ = State::GROUND;
      return emit(keys, 0, plain_key(byte == 'A' ? Key::F1 : byte == 'C' ? Key::F3 : Key::NONE));
    case State::MOUSE:
      if (--mouse_bytes_left_ == 0) state_ = State::GROUND;
      return 0;
    case State::STRING:
    case State::STRING_ESCAPE: return take_string(byte, keys);
  }
  return 0;
}

KeyPress KeyDecoder::take_timeout() {
  if (text_needed_ > 0) {
    KeyPress keys[2];
    return flush_text(keys) > 0 ? keys[0] : KeyPress{};
  }
  bool lone_escape = state_ == State::ESCAPE;
  state_ = State::GROUND;
  return lone_escape ? plain_key(Key::ESCAPE) : KeyPress{};
}

int KeyDecoder::take_ground(unsigned char byte, KeyPress (&keys)[2]) {
  int count = 0;
  if (text_needed_ > 0) {
    if (is_utf8_continuation(byte)) {
      text_.text[text_.length++] = static_cast<char>(byte);
      return text_.length == text_needed_ ? flush_text(keys) : 0;
    }
    count = flush_text(keys);  // broken off: its bytes stand alone
  }
  if (byte == ESC) {
    state_ = State::ESCAPE;
    return count;
  }
  KeyPress one[2];
  int more = take_text(byte, one);
  for (int i = 0; i < more; ++i) keys[count++] = one[i];
  return count;
}

int KeyDecoder::take_escape(unsigned char byte, KeyPress (&keys)[2]) {
  if (byte == '[') {
    begin_parameters(State::CSI);
    return 0;
  }
  if (byte == 'O') {
    begin_parameters(State::SS3);
    return 0;
  }
  if (starts_string(byte)) {
    state_ = State::STRING;
    return 0;
  }
  if (byte == ESC) return emit(keys, 0, plain_key(Key::ESCAPE));
  // Alt and a key: nothing DRUV knows.
  state_ = State::GROUND;
  return 0;
}

int KeyDecoder::take_csi(unsigned char byte, KeyPress (&keys)[2]) {
  if (byte == '[' && parameter_length_ == 0 && !parameters_overflowed_) {
    state_ = State::LINUX_FUNCTION;
    return 0;
  }
  if (byte >= 0x20 && byte <= 0x3F) {
    if (parameter_length_ < MOST_PARAMETERS) {
      parameters_[parameter_length_++] = static_cast<char>(byte);
    } else {
      parameters_overflowed_ = true;
    }
    return 0;
  }
  state_ = State::GROUND;
  if (byte == 'M' && parameter_length_ == 0) {
    // An X10 mouse report: three bytes of button and place follow.
    state_ = State::MOUSE;
    mouse_bytes_left_ = MOUSE_REPORT_BYTES;
    return 0;
  }
  if (byte >= 0x40 && byte <= 0x7E) return emit(keys, 0, finish_csi(byte));
  return take_ground(byte, keys);  // a broken sequence: the byte stands alone
}

int KeyDecoder::take_ss3(unsigned char byte, KeyPress (&keys)[2]) {
  // A modifier may come first, as "ESC O 2 R" for Shift-F3.
  if (byte >= '0' && byte <= ';') return 0;
  state_ = State::GROUND;
  if (byte == KEYPAD_ENTER) return emit(keys, 0, plain_key(Key::ENTER));
  const char* letter = byte != '\0' ? std::strchr(KEYPAD_LETTERS, byte) : nullptr;
  if (letter != nullptr)
    return emit(keys, 0, text_key(KEYPAD_TYPES + (letter - KEYPAD_LETTERS), 1));
  return emit(keys, 0, plain_key(key_of_final(byte)));
}

// Inside a string nothing is a key; BEL or ESC backslash ends it, and an
// Esc before anything else starts a sequence of its own.
int KeyDecoder::take_string(unsigned char byte, KeyPress (&keys)[2]) {
  if (state_ == State::STRING_ESCAPE) {
    if (byte == '\\') {
      state_ = State::GROUND;
      return 0;
    }
    return take_escape(byte, keys);
  }
  if (byte == ESC) state_ = State::STRING_ESCAPE;
  if (byte == BELL || byte == CANCEL || byte == SUBSTITUTE) state_ = State::GROUND;
  return 0;
}

// A byte that is not part of an escape sequence.
int KeyDecoder::take_text(unsigned char byte, KeyPress (&keys)[2]) {
  const char text = static_cast<char>(byte);
  if (byte < 0x20 || byte == DELETE_BYTE) {
    Key key = key_of_control(byte);
    return emit(keys, 0, key == Key::TEXT ? text_key(&text, 1) : plain_key(key));
  }
  std::size_t needed = utf8_ ? utf8_sequence_length(byte) : 0;
  if (needed == 0) return emit(keys, 0, text_key(&text, 1));
  text_ = text_key(&text, 1);
  text_needed_ = needed;
  return 0;
}

void KeyDecoder::begin_parameters(State state) {
  state_ = state;
  parameter_length_ = 0;
  parameters_overflowed_ = false;
}

// The INDEX-th number of the parameters, split at ';'; -1 where there is
// none or it is no number.
int KeyDecoder::parameter(std::size_t index) const {
  std::size_t at = 0;
  for (std::size_t skipped = 0; skipped < index; ++at) {
    if (at == parameter_length_) return -1;
    if (parameters_[at] == ';') ++skipped;
  }
  int number = -1;
  for (; at < parameter_length_ && parameters_[at] != ';'; ++at) {
    if (parameters_[at] < '0' || parameters_[at] > '9') return -1;
    number = (number < 0 ? 0 : number * 10) + (parameters_[at] - '0');
  }
  return number;
}

KeyPress KeyDecoder::finish_csi(unsigned char final_byte) {
  if (parameters_overflowed_) return KeyPress{};
  if (parameter_length_ > 0 && private_parameters(static_cast<unsigned char>(parameters_[0]))) {
    return KeyPress{};  // a report of the terminal's own
  }
  if (final_byte == '~') {
    int number = parameter(0);
    for (const NumberedKey& numbered : NUMBERED_KEYS) {
      if (numbered.number == number) return plain_key(numbered.key);
    }
    return KeyPress{};
  }
  // "ESC [ ROW ; COLUMN R" is the cursor's place, or F3 with a modifier:
  // the editor knows which it waits for.
  if (final_byte == 'R' && parameter(0) >= 0 && parameter(1) >= 0 && parameter(2) < 0) {
    KeyPress report = plain_key(Key::CURSOR_REPORT);
    report.row = parameter(0);
    report.column = parameter(1);
    return report;
  }
  return plain_key(key_of_final(final_byte));
}

int KeyDecoder::flush_text(KeyPress (&keys)[2]) {
  text_needed_ = 0;
  return emit(keys, 0, text_);
}

}  // namespace druv
