#include "editor/edit_keys.h"

#include <cstring>

namespace druv {

namespace {

constexpr unsigned char BACKSPACE_BYTE = 0x08;
constexpr unsigned char DELETE_BYTE = 0x7F;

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
    {1, Key::HOME},   {7, Key::HOME},   {4, Key::END}, {8, Key::END},
    {3, Key::DELETE}, {2, Key::INSERT}, {11, Key::F1}, {13, Key::F3},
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

// The Linux console's F1 and F3: ESC [ [ A and ESC [ [ C.
constexpr FinalKey LINUX_KEYS[] = {{'A', Key::F1}, {'C', Key::F3}};

// The keypad in application mode, "ESC O" and a letter: Enter, and the
// characters its other keys type.
constexpr char KEYPAD_ENTER = 'M';
constexpr char KEYPAD_LETTERS[] = "jklmnopqrstuvwxyX";
constexpr char KEYPAD_TYPES[] = "*+,-./0123456789=";

// A key sends at most its number and a modifier.
constexpr int MOST_KEY_PARAMETERS = 2;
// The modifiers xterm sends after "1;": Shift 2 to Meta-Ctrl-Alt-Shift 16.
constexpr int FIRST_MODIFIER = 2;
constexpr int LAST_MODIFIER = 16;

template <std::size_t N>
Key find_final(const FinalKey (&table)[N], unsigned char final_byte) {
  for (const FinalKey& final_key : table) {
    if (final_key.final_byte == final_byte) return final_key.key;
  }
  return Key::NONE;
}

KeyPress plain_key(Key key) {
  KeyPress press;
  press.key = key;
  return press;
}

KeyPress text_key(const char* bytes, std::size_t length) {
  KeyPress key;
  key.key = Key::TEXT;
  if (length > sizeof key.text) length = sizeof key.text;
  std::memcpy(key.text, bytes, length);
  key.length = length;
  return key;
}

// A character: a control character is the key it stands for, or typed
// into the line as the terminal's own input does.
KeyPress key_of_text(const Token& token) {
  const char* text = reinterpret_cast<const char*>(token.bytes);
  unsigned char first = token.bytes[0];
  if (token.length == 1 && (first < 0x20 || first == DELETE_BYTE)) {
    for (const ControlKey& control_key : CONTROL_KEYS) {
      if (control_key.byte == first) return plain_key(control_key.key);
    }
  }
  return text_key(text, token.length);
}

KeyPress key_of_control(const Token& token) {
  SequenceParts parts = parts_of(token);
  if (parts.marker == '[') return plain_key(find_final(LINUX_KEYS, parts.final_byte));
  if (parts.marker != 0 || !parts.plain || parts.count > MOST_KEY_PARAMETERS) return KeyPress{};
  if (parts.final_byte != '~') return plain_key(find_final(FINAL_KEYS, parts.final_byte));
  for (const NumberedKey& numbered : NUMBERED_KEYS) {
    if (numbered.number == parts.parameters[0]) return plain_key(numbered.key);
  }
  return KeyPress{};
}

KeyPress key_of_ss3(const Token& token) {
  SequenceParts parts = parts_of(token);
  if (parts.final_byte == KEYPAD_ENTER) return plain_key(Key::ENTER);
  const char* letter = std::strchr(KEYPAD_LETTERS, parts.final_byte);
  if (letter != nullptr && parts.final_byte != '\0') {
    return text_key(KEYPAD_TYPES + (letter - KEYPAD_LETTERS), 1);
  }
  return plain_key(find_final(FINAL_KEYS, parts.final_byte));
}

// An answer no question asked for: F3 with a modifier, as xterm sends
// Shift-F3, looks like the cursor in the first row; any other is a late
// or doubled answer, and no key.
KeyPress key_of_answer(const Token& token) {
  SequenceParts parts = parts_of(token);
  bool modified_f3 = parts.parameters[0] == 1 && parts.parameters[1] >= FIRST_MODIFIER &&
                     parts.parameters[1] <= LAST_MODIFIER;
  return modified_f3 ? plain_key(Key::F3) : KeyPress{};
}

}  // namespace

KeyPress key_of(const Token& token) {
  switch (token.kind) {
    case TokenKind::TEXT: return token.length > 0 ? key_of_text(token) : KeyPress{};
    case TokenKind::CONTROL: return key_of_control(token);
    case TokenKind::SS3: return key_of_ss3(token);
    case TokenKind::CURSOR_ANSWER: return key_of_answer(token);
    case TokenKind::ESCAPE: return plain_key(Key::ESCAPE);
    default: return KeyPress{};
  }
}

}  // namespace druv
