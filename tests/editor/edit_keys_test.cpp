// Bytes from a terminal to the keys of the line editor: the reader's
// tokens and the key tables.
#include "editor/edit_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "scripted_terminal.h"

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

// The keys BYTES make as the terminal's reader splits them, one word
// each: a key's name, text as "[...]", a paste's marks as "paste" and
// "/paste" and its text as "{...}"; "\xff" in BYTES is the 50 ms of
// silence that ends a sequence begun.
std::string decode(const std::string& bytes, bool utf8 = false) {
  ScriptedTerminal terminal(80, 24, utf8);
  terminal.begin_editing();
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t silence_at = bytes.find('\xff', at);
    if (silence_at == std::string::npos) silence_at = bytes.size();
    if (silence_at > at) terminal.add({typed(bytes.substr(at, silence_at - at))});
    if (silence_at < bytes.size()) terminal.add({silence()});
    at = silence_at + 1;
  }
  TerminalReader reader(terminal);
  reader.set_utf8(utf8);
  std::string keys;
  auto add = [&keys](const std::string& word) { keys += (keys.empty() ? "" : " ") + word; };
  for (Token token = reader.next(-1); token.kind != TokenKind::END; token = reader.next(-1)) {
    std::string raw(reinterpret_cast<const char*>(token.bytes), token.length);
    if (token.kind == TokenKind::PASTE_START || token.kind == TokenKind::PASTE_END) {
      add(token.kind == TokenKind::PASTE_START ? "paste" : "/paste");
    } else if (reader.in_paste()) {
      add("{" + raw + "}");
    } else {
      KeyPress key = key_of(token);
      if (key.key == Key::TEXT) add("[" + std::string(key.text, key.length) + "]");
      if (key.key != Key::TEXT && key.key != Key::NONE) add(name_of(key.key));
    }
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
      // With Shift, Ctrl or Alt: the key itself.
      {"\x1b[1;5D\x1b[1;2P\x1b[13;2~\x1bO2R\x1b[3;5~", "left f1 f3 f3 del"},
      // Shift-F3 as xterm sends it looks like the cursor's place; an answer
      // no question asked for is no key.
      {"\x1b[1;2R\x1b[1;5R\x1b[13;1R\x1b[1;1R", "f3 f3"},
      // The keypad in application mode: Enter, and what its keys type.
      {"\x1bOM\x1bOk\x1bOp\x1bOy", "enter [+] [0] [9]"},
      // Keys DRUV does not know do nothing: a long sequence, Alt and a key.
      {"\x1b[24~\x1b[1;2;3;4;5;6;7;8;9~x", "[x]"},
      {"\x1b"
       "bx",
       "[x]"},
      // A lone Esc is told by the time that passes after it.
      {"\x1b\xff"
       "x",
       "esc [x]"},
      {"\x1b\x1b\xff", "esc esc"},
      // Alt-[ is nothing; the key after it is a key of its own.
      {"\x1b[\xff"
       "x",
       "[x]"},
      {"\x1bO\xff"
       "x",
       "[x]"},
      // A sequence broken by a control character: it stands alone.
      {"\x1b[1\r\x1bO\r", "enter enter"},
      // Numbers too large for any key saturate: none wraps round to a key.
      {"\x1b[4294967299~\x1b[4294967496~\x1b[99999999999999~"
       "x",
       "[x]"},
      // The marks of a paste, and its text between them, keys or not.
      {"\x1b[200~\x1b[A\x1b[201~a", "paste {\x1b} {[A} /paste [a]"},
      // Outside a paste its end mark is nothing.
      {"\x1b[201~a", "[a]"},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.bytes;
}

// What the terminal sends of its own accord, or in answer, is no key:
// mouse clicks, colour and title replies, device reports.
TEST(EditKeysTest, TheTerminalsReportsAreSwallowed) {
  struct Case {
    const char* bytes;
    const char* keys;
  } cases[] = {
      {"\x1b[M !!a", "[a]"},  // X10 mouse: three bytes after the M
      {"\x1b[M\x7f\x80\x90"
       "a",
       "[a]"},                                       // ... whatever they are
      {"\x1b[<0;12;5Ma\x1b[<0;12;5mb", "[a] [b]"},   // SGR mouse
      {"\x1b]11;rgb:0000/0000/0000\x07x", "[x]"},    // OSC, ended by BEL
      {"\x1b]10;rgb:ffff/ffff/ffff\x1b\\x", "[x]"},  // ... or by ESC backslash
      {"\x1bP>|tmux 3.3a\x1b\\x", "[x]"},            // DCS
      {"\x1b_x\x1b\\\x1b^y\x1b\\z", "[z]"},          // APC and PM
      {"\x1b[?1;2c\x1b[>0;95;0cx", "[x]"},           // device attributes
      {"\x1b[I\x1b[Ox", "[x]"},                      // focus in and out
      // A string cut short by silence ends there: what comes later is typed.
      {"\x1b]11;rgb\xff"
       "x",
       "[x]"},
      // An Esc inside a string that starts a sequence of its own.
      {"\x1b]0;t\x1b[A", "up"},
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
  EXPECT_EQ(decode("\xe2\x82\xff", true), "[\xe2\x82]");
  // Without UTF-8, a byte is a character.
  EXPECT_EQ(decode("\xc3\xa9"), "[\xc3] [\xa9]");
}

}  // namespace
}  // namespace druv
