// The line being edited, key by key: a table of key sequences and the
// line, cursor and bells they leave.  No terminal is involved.
#include "editor/edit_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace druv {
namespace {

struct NamedKey {
  const char* name;
  Key key;
};

constexpr NamedKey KEY_NAMES[] = {
    {"left", Key::LEFT},       {"right", Key::RIGHT},       {"home", Key::HOME},
    {"end", Key::END},         {"bs", Key::BACKSPACE},      {"del", Key::DELETE},
    {"up", Key::UP},           {"down", Key::DOWN},         {"ins", Key::INSERT},
    {"esc", Key::ESCAPE},      {"tab", Key::TAB},           {"f1", Key::F1},
    {"f3", Key::F3},           {"^k", Key::KILL_TO_END},    {"^u", Key::KILL_TO_START},
    {"^w", Key::KILL_WORD},    {"^d", Key::END_OR_DELETE},  {"enter", Key::ENTER},
};

// The keys of SCRIPT: "<name>" is a key of KEY_NAMES, "{text}" pasted
// text, any other character (a whole UTF-8 sequence) is typed.
std::vector<KeyPress> keys_of(const std::string& script) {
  std::vector<KeyPress> keys;
  bool pasting = false;
  for (std::size_t at = 0; at < script.size();) {
    char c = script[at];
    if (c == '<') {
      std::size_t end = script.find('>', at);
      std::string name = script.substr(at + 1, end - at - 1);
      KeyPress press;
      for (const NamedKey& named : KEY_NAMES) {
        if (name == named.name) press.key = named.key;
      }
      EXPECT_NE(press.key, Key::NONE) << name;
      keys.push_back(press);
      at = end + 1;
      continue;
    }
    if (c == '{' || c == '}') {
      pasting = c == '{';
      ++at;
      continue;
    }
    std::size_t length = 1;
    auto lead = static_cast<unsigned char>(c);
    if (lead >= 0xC0) length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    KeyPress press;
    press.key = Key::TEXT;
    script.copy(press.text, length, at);
    press.length = length;
    press.pasted = pasting;
    keys.push_back(press);
    at += length;
  }
  return keys;
}

struct Result {
  std::string line;
  std::size_t cursor;
  int bells;
  bool done;
};

// Two lines given before, "make all" the newer.
struct EarlierLines {
  EarlierLines() {
    history.add("ls -l", 5);
    history.add("make all", 8);
  }
  History history;
};

Result run(const std::string& script, bool utf8 = false, std::size_t warn_after = 80) {
  static EarlierLines lines;
  static LineEdit line;
  LineSetting setting;
  setting.rules.utf8 = utf8;
  setting.template_text = "dir /w a";
  setting.template_length = 8;
  setting.history = &lines.history;
  setting.warn_after = warn_after;
  setting.completes = true;
  line.start(setting);
  Result result{"", 0, 0, false};
  for (const KeyPress& key : keys_of(script)) {
    EditOutcome outcome = line.apply(key);
    result.bells += outcome.bell ? 1 : 0;
    result.done = result.done || outcome.done;
  }
  result.line.assign(line.text(), line.length());
  result.cursor = line.cursor();
  return result;
}

TEST(EditLineTest, KeysMakeTheLineAPersonWouldHaveTyped) {
  struct Case {
    const char* script;
    const char* line;
    std::size_t cursor;
    int bells;
  } cases[] = {
      {"abc", "abc", 3, 0},
      {"ac<left>b", "abc", 2, 0},
      {"abc<home>x", "xabc", 1, 0},
      {"abc<home><end>d", "abcd", 4, 0},
      {"abc<bs>", "ab", 2, 0},
      {"abc<home><del>", "bc", 0, 0},
      {"abc<home><bs><right><right><right><right>", "abc", 3, 0},
      {"ab cd<left><^k>", "ab c", 4, 0},
      {"ab cd<left><^u>", "d", 0, 0},
      {"ls -l  foo<^w>", "ls -l  ", 7, 0},
      {"ls -l  <^w>", "ls ", 3, 0},
      {"abc<^d>", "abc", 3, 0},
      {"abc<home><^d>", "bc", 0, 0},
      // Esc begins the line again, as in DOS.
      {"echo foo<esc>bar", "bar", 3, 0},
      // Insert switches to overwriting; every line starts inserting.
      {"abcd<home><ins>XY", "XYcd", 2, 0},
      {"ab<ins>cd<ins><home>Z", "Zabcd", 1, 0},
      {"ab<ins><home>xyz", "xyz", 3, 0},
      // Pasted text goes in as it stands, also when overwriting.
      {"ab<ins><home>{x\ty}", "x\tyab", 3, 0},
      // F1 types the template's character at the cursor, F3 the rest of it.
      {"<f1><f1><f1>", "dir", 3, 0},
      {"<f3>", "dir /w a", 8, 0},
      {"cd<f3>", "cdr /w a", 8, 0},
      {"dir /w a<f1>", "dir /w a", 8, 1},
      {"dir /w a b<f3>", "dir /w a b", 10, 1},
      {"xyz<home><ins><f1>", "dyz", 1, 0},
      // Up and Down go through the history, and back to the line typed.
      {"<up>", "make all", 8, 0},
      {"<up><up>", "ls -l", 5, 0},
      {"<up><up><up>", "ls -l", 5, 1},
      {"typed<up><up><down><down>", "typed", 5, 0},
      {"typed<up><down><down>", "typed", 5, 0},
      {"<up> -k", "make all -k", 11, 0},
      // Tab is the caller's, to complete; the line stays as it is.
      {"ab<tab>", "ab", 2, 0},
  };
  for (const Case& c : cases) {
    Result result = run(c.script);
    EXPECT_EQ(result.line, c.line) << c.script;
    EXPECT_EQ(result.cursor, c.cursor) << c.script;
    EXPECT_EQ(result.bells, c.bells) << c.script;
  }
}

// Nothing is dropped at 80 bytes: the bell rings once past them, and the
// line goes on; only the terminal's own limit of 4095 is kept.
TEST(EditLineTest, BellOncePastTheLimitAndNothingDropped) {
  Result long_line = run(std::string(100, 'x'));
  EXPECT_EQ(long_line.line, std::string(100, 'x'));
  EXPECT_EQ(long_line.bells, 1);
  EXPECT_EQ(run(std::string(80, 'x')).bells, 0);
  EXPECT_EQ(run("{" + std::string(5000, 'p') + "}").line.size(), EDIT_CAPACITY);
  EXPECT_EQ(run("{" + std::string(5000, 'p') + "}").bells, 2);  // past 80, then full
  EXPECT_EQ(run(std::string(81, 'x') + "<bs><bs>xx").bells, 1);
  EXPECT_EQ(run("abc", false, 2).bells, 1);
}

TEST(EditLineTest, EnterAndCtrlDEndTheLine) {
  EXPECT_TRUE(run("ls<enter>").done);
  EXPECT_FALSE(run("ls").done);
  static LineEdit line;
  line.start(LineSetting{});
  EXPECT_TRUE(line.apply(keys_of("<^d>")[0]).end_of_input);
  line.apply(keys_of("a")[0]);
  EXPECT_FALSE(line.apply(keys_of("<^d>")[0]).end_of_input);
}

// In UTF-8 a character is its whole sequence: the cursor, Backspace and
// Delete never split one; a byte that starts no sequence stands alone.
TEST(EditLineTest, Utf8CharactersAreWhole) {
  struct Case {
    const char* script;
    const char* line;
    std::size_t cursor;
  } cases[] = {
      {"é<bs>", "", 0},
      {"aé<left><bs>", "é", 0},
      {"aéb<left><left><del>", "ab", 1},
      {"\xe2\x82\xac<left>x", "x\xe2\x82\xac", 1},
      {"\xf0\x9f\x98\x80<left><left>", "\xf0\x9f\x98\x80", 0},
      {"ab<home><ins>é", "éb", 2},
      {"é<home><ins>x", "x", 1},
      {"<f1>", "d", 1},
  };
  for (const Case& c : cases) {
    Result result = run(c.script, true);
    EXPECT_EQ(result.line, c.line) << c.script;
    EXPECT_EQ(result.cursor, c.cursor) << c.script;
  }
  // Without UTF-8 every byte is a character.
  Result bytes = run("é<bs>");
  EXPECT_EQ(bytes.line, "\xc3");
  // A broken sequence: its bytes stand alone.
  KeyPress broken;
  broken.key = Key::TEXT;
  broken.text[0] = '\xc3';
  broken.length = 1;
  static LineEdit line;
  LineSetting setting;
  setting.rules.utf8 = true;
  line.start(setting);
  line.apply(broken);
  line.apply(keys_of("a")[0]);
  line.apply(keys_of("<left>")[0]);
  line.apply(keys_of("<bs>")[0]);
  EXPECT_EQ(std::string(line.text(), line.length()), "a");
}

// A completion replaces the word before the cursor.
TEST(EditLineTest, CompletionReplacesTheWordBeforeTheCursor) {
  static LineEdit line;
  line.start(LineSetting{});
  for (const KeyPress& key : keys_of("ls de x<left><left>")) line.apply(key);
  line.replace_before_cursor(3, "design.pld ", 11);
  EXPECT_EQ(std::string(line.text(), line.length()), "ls design.pld  x");
  EXPECT_EQ(line.cursor(), 14u);
}

}  // namespace
}  // namespace druv
