// Bytes from a terminal to the keys of the line editor.
#include "editor/edit_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace druv {
namespace {

const char* name_of(Key key) {
  switch (key) {
    case Key::NONE: return "none";
    case Key::TEXT: return "text";
    case Key::ENTER: return "enter";
    case Key::BACKSPACE: return "bs";
    case Key::DELETE: return "del";
    case Key::LEFT: return "left";
    case Key::RIGHT: return "right";
    case Key::HOME: return "home";
    case Key::END: return "end";
    case Key::UP: return "up";
    case Key::DOWN: return "down";
    case Key::INSERT: return "ins";
    case Key::ESCAPE: return "esc";
    case Key::TAB: return "tab";
    case Key::F1: return "f1";
    case Key::F3: return "f3";
    case Key::KILL_TO_END: return "^k";
    case Key::KILL_TO_START: return "^u";
    case Key::KILL_WORD: return "^w";
    case Key::END_OR_DELETE: return "^d";
  }
  return "?";
}

// The keys BYTES make, one word each: a key's name, or text as "[...]"
// ("p[...]" when pasted); "~" in BYTES is the 50 ms after an Esc.
std::string decode(const std::string& bytes, bool utf8 = false) {
  KeyDecoder decoder(utf8);
  std::string keys;
  auto add = [&keys](const KeyPress& key) {
    if (!keys.empty()) keys += ' ';
    if (key.key == Key::TEXT) {
      keys += (key.pasted ? "p[" : "[") + std::string(key.text, key.length) + "]";
    } else {
      keys += std::string(key.pasted ? "p" : "") + name_of(key.key);
    }
  };
  for (char c : bytes) {
    if (c == '~' && decoder.waits_for_sequence()) {
      add(decoder.take_timeout());
      continue;
    }
    KeyPress out[2];
    int count = decoder.take(static_cast<unsigned char>(c), out);
    for (int i = 0; i < count; ++i) add(out[i]);
  }
  return keys;
}

TEST(EditKeysTest, BytesMakeKeys) {
  struct Case {
    const char* bytes;
    const char* keys;
  } cases[] = {
      {"ab", "[a] [b]"},
      {"\r\n", "enter enter"},
      {"\x7f\x08\t", "bs bs tab"},
      {"\x01\x05\x0b\x15\x17\x04", "home end ^k ^u ^w ^d"},
      // Other control characters go into the line, as without the editor.
      {"\x07\x12", "[\x07] [\x12]"},
      // xterm and VT220, the keypad's application mode, rxvt, Linux console.
      {"\x1b[A\x1b[B\x1b[C\x1b[D", "up down right left"},
      {"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~", "home end home end home end"},
      {"\x1bOA\x1bOH\x1bOF\x1bOP\x1bOR", "up home end f1 f3"},
      {"\x1b[2~\x1b[3~\x1b[11~\x1b[13~", "ins del f1 f3"},
      {"\x1b[[A\x1b[[C\x1b[[B", "f1 f3"},
      {"\x1b[1;5D\x1b[1;2P", "left f1"},
      // Keys DRUV does not know do nothing: a long sequence, Alt and a key.
      {"\x1b[24~\x1b[1;2;3;4;5;6~x", "[x]"},
      {"\x1b" "bx", "[x]"},
      // A lone Esc is told by the time that passes after it.
      {"\x1b~x", "esc [x]"},
      {"\x1b\x1b~", "esc esc"},
      // A sequence broken by a control character: it stands alone.
      {"\x1b[1\r", "enter"},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.bytes;
}

TEST(EditKeysTest, Utf8SequencesAreOneKey) {
  EXPECT_EQ(decode("\xc3\xa9\xe2\x82\xac", true), "[\xc3\xa9] [\xe2\x82\xac]");
  EXPECT_EQ(decode("\xf0\x9f\x98\x80", true), "[\xf0\x9f\x98\x80]");
  // Broken off by a byte that continues nothing: both stand alone.
  EXPECT_EQ(decode("\xc3x", true), "[\xc3] [x]");
  EXPECT_EQ(decode("\xe2\x82\r", true), "[\xe2\x82] enter");
  EXPECT_EQ(decode("\xa9", true), "[\xa9]");
  // Without UTF-8, a byte is a character.
  EXPECT_EQ(decode("\xc3\xa9"), "[\xc3] [\xa9]");
}

// Between the marks a paste is text as it stands: a Tab is a Tab, an Esc
// that starts no end mark is text, a newline ends the line.
TEST(EditKeysTest, BracketedPasteIsTakenAsItStands) {
  struct Case {
    const char* bytes;
    const char* keys;
  } cases[] = {
      {"\x1b[200~a\tb\x1b[201~\t", "p[a] p[\t] p[b] tab"},
      {"\x1b[200~ls\nx\x1b[201~", "p[l] p[s] penter p[x]"},
      {"\x1b[200~\x01\x1b[A\x1b[201~", "p[\x01] p[\x1b[] p[A]"},
      {"\x1b[200~\x1b[20x\x1b[201~", "p[\x1b[20] p[x]"},
      {"\x1b[201~a", "[a]"},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.bytes;
  KeyDecoder decoder;
  KeyPress out[2];
  for (char c : std::string("\x1b[200~")) decoder.take(static_cast<unsigned char>(c), out);
  EXPECT_TRUE(decoder.pasting());
  // A new line starts typed: the paste's end mark may have gone to a program.
  decoder.start_line(false);
  EXPECT_FALSE(decoder.pasting());
}

}  // namespace
}  // namespace druv
