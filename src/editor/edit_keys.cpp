#include "editor/edit_keys.h"

#include <cstring>

#include "editor/edit_text.h"

namespace druv {

namespace {

constexpr unsigned char ESC = 0x1B;
constexpr unsigned char BACKSPACE_BYTE = 0x08;
constexpr unsigned char DELETE_BYTE = 0x7F;
constexpr char PASTE_END_MARK[] = "[201~";  // after the Esc
constexpr std::size_t PASTE_END_LENGTH = sizeof PASTE_END_MARK - 1;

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

// The keys of "ESC [ N ~" by N.
struct NumberedKey {
  int number;
  Key key;
};

constexpr NumberedKey NUMBERED_KEYS[] = {
    {1, Key::HOME},   {7, Key::HOME},   {4, Key::END}, {8, Key::END},
    {3, Key::DELETE}, {2, Key::INSERT}, {11, Key::F1}, {13, Key::F3},
};
constexpr int PASTE_START_NUMBER = 200;
constexpr int PASTE_END_NUMBER = 201;

// The cursor keys by their last byte, after "ESC [" or "ESC O".
Key cursor_key(unsigned char final_byte) {
  switch (final_byte) {
    case 'A': return Key::UP;
    case 'B': return Key::DOWN;
    case 'C': return Key::RIGHT;
    case 'D': return Key::LEFT;
    case 'H': return Key::HOME;
    case 'F': return Key::END;
    default: return Key::NONE;
  }
}

KeyPress text_key(const char* bytes, std::size_t length, bool pasted) {
  KeyPress key;
  key.key = Key::TEXT;
  std::memcpy(key.text, bytes, length);
  key.length = length;
  key.pasted = pasted;
  return key;
}

KeyPress plain_key(Key key, bool pasted = false) {
  KeyPress press;
  press.key = key;
  press.pasted = pasted;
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
    case State::ESCAPE:
      if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::CSI : State::SS3;
        parameter_length_ = 0;
        parameters_overflowed_ = false;
        return 0;
      }
      if (byte == ESC) return emit(keys, 0, plain_key(Key::ESCAPE));
      // Alt and a key: nothing DRUV knows.
      state_ = State::GROUND;
      return 0;
    case State::CSI:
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
      if (byte >= 0x40 && byte <= 0x7E) return emit(keys, 0, plain_key(finish_csi(byte)));
      return take_ground(byte, keys);  // a broken sequence: the byte stands alone
    case State::SS3: {
      state_ = State::GROUND;
      Key key = byte == 'P' ? Key::F1 : byte == 'R' ? Key::F3 : cursor_key(byte);
      return emit(keys, 0, plain_key(key));
    }
    case State::LINUX_FUNCTION:
      state_ = State::GROUND;
      return emit(keys, 0, plain_key(byte == 'A' ? Key::F1 : byte == 'C' ? Key::F3 : Key::NONE));
    case State::PASTE_END: return take_paste_end(byte, keys);
  }
  return 0;
}

KeyPress KeyDecoder::take_timeout() {
  if (state_ != State::ESCAPE) return KeyPress{};
  state_ = State::GROUND;
  return plain_key(Key::ESCAPE);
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
    state_ = pasting_ ? State::PASTE_END : State::ESCAPE;
    paste_end_matched_ = 0;
    return count;
  }
  KeyPress one[2];
  int more = take_text(byte, one);
  for (int i = 0; i < more; ++i) keys[count++] = one[i];
  return count;
}

// A byte that is not part of an escape sequence.
int KeyDecoder::take_text(unsigned char byte, KeyPress (&keys)[2]) {
  if (byte < 0x20 || byte == DELETE_BYTE) {
    if (pasting_) {
      Key key = byte == '\r' || byte == '\n' ? Key::ENTER : Key::TEXT;
      if (key == Key::ENTER) return emit(keys, 0, plain_key(Key::ENTER, true));
    } else {
      Key key = key_of_control(byte);
      if (key != Key::TEXT) return emit(keys, 0, plain_key(key));
    }
    const char text = static_cast<char>(byte);
    return emit(keys, 0, text_key(&text, 1, pasting_));
  }
  std::size_t needed = utf8_ ? utf8_sequence_length(byte) : 0;
  const char text = static_cast<char>(byte);
  if (needed == 0) return emit(keys, 0, text_key(&text, 1, pasting_));
  text_ = text_key(&text, 1, pasting_);
  text_needed_ = needed;
  return 0;
}

Key KeyDecoder::key_of_control(unsigned char byte) const {
  for (const ControlKey& control_key : CONTROL_KEYS) {
    if (control_key.byte == byte) return control_key.key;
  }
  return Key::TEXT;  // typed into the line, as the terminal's own input does
}

Key KeyDecoder::finish_csi(unsigned char final_byte) {
  if (parameters_overflowed_) return Key::NONE;
  if (final_byte == 'P') return Key::F1;  // F1 with a modifier on xterm
  if (final_byte != '~') return cursor_key(final_byte);
  int number = 0;
  for (std::size_t i = 0; i < parameter_length_ && parameters_[i] >= '0' && parameters_[i] <= '9';
       ++i) {
    number = number * 10 + (parameters_[i] - '0');
  }
  if (number == PASTE_START_NUMBER) pasting_ = true;
  if (number == PASTE_END_NUMBER) pasting_ = false;
  for (const NumberedKey& numbered : NUMBERED_KEYS) {
    if (numbered.number == number) return numbered.key;
  }
  return Key::NONE;
}

// Inside a paste an Esc is text unless it starts the mark that ends the paste.
int KeyDecoder::take_paste_end(unsigned char byte, KeyPress (&keys)[2]) {
  if (byte == static_cast<unsigned char>(PASTE_END_MARK[paste_end_matched_])) {
    if (++paste_end_matched_ < PASTE_END_LENGTH) return 0;
    state_ = State::GROUND;
    pasting_ = false;
    return 0;
  }
  char text[1 + PASTE_END_LENGTH];
  text[0] = static_cast<char>(ESC);
  std::memcpy(text + 1, PASTE_END_MARK, paste_end_matched_);
  state_ = State::GROUND;
  int count = emit(keys, 0, text_key(text, 1 + paste_end_matched_, true));
  KeyPress one[2];
  int more = take_ground(byte, one);
  for (int i = 0; i < more && count < 2; ++i) keys[count++] = one[i];
  return count;
}

int KeyDecoder::flush_text(KeyPress (&keys)[2]) {
  text_needed_ = 0;
  return emit(keys, 0, text_);
}

}  // namespace druv
