// The line being edited, key by key: a table of key sequences and the
// line, cursor and bells they leave.  No terminal is involved.
#include "editor/edit_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_widths.h"

namespace druv {
namespace {

struct NamedKey {
  const char* name;
  Key key;
};

constexpr NamedKey KEY_NAMES[] = {
    {"left", Key::LEFT},    {"right", Key::RIGHT},      {"home", Key::HOME},
    {"end", Key::END},      {"bs", Key::BACKSPACE},     {"del", Key::DELETE},
    {"up", Key::UP},        {"down", Key::DOWN},        {"ins", Key::INSERT},
    {"esc", Key::ESCAPE},   {"tab", Key::TAB},          {"f1", Key::F1},
    {"f3", Key::F3},        {"^k", Key::KILL_TO_END},   {"^u", Key::KILL_TO_START},
    {"^w", Key::KILL_WORD}, {"^d", Key::END_OR_DELETE}, {"enter", Key::ENTER},
};

// One step of a script: a key, or a paste.
struct Input {
  KeyPress key;
  bool is_paste = false;
  std::string pasted;
};

// The steps of SCRIPT: "<name>" is a key of KEY_NAMES, "{text}" a paste,
// any other character (a whole UTF-8 sequence) is typed.
std::vector<Input> inputs_of(const std::string& script) {
  std::vector<Input> inputs;
  for (std::size_t at = 0; at < script.size();) {
    char c = script[at];
    Input input;
    if (c == '<') {
      std::size_t end = script.find('>', at);
      std::string name = script.substr(at + 1, end - at - 1);
      for (const NamedKey& named : KEY_NAMES) {
        if (name == named.name) input.key.key = named.key;
      }
      EXPECT_NE(input.key.key, Key::NONE) << name;
      at = end + 1;
    } else if (c == '{') {
      std::size_t end = script.find('}', at);
      input.is_paste = true;
      input.pasted = script.substr(at + 1, end - at - 1);
      at = end + 1;
    } else {
      std::size_t length = 1;
      auto lead = static_cast<unsigned char>(c);
      if (lead >= 0xC0) length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      input.key.key = Key::TEXT;
      script.copy(input.key.text, length, at);
      input.key.length = length;
      at += length;
    }
    inputs.push_back(input);
  }
  return inputs;
}

EditOutcome apply(LineEdit& line, const Input& input) {
  return input.is_paste ? line.paste(input.pasted.data(), input.pasted.size())
                        : line.apply(input.key);
}

KeyPress key_of(const std::string& script) { return inputs_of(script)[0].key; }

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
  if (utf8) setting.rules = utf8_rules();
  setting.template_text = "dir /w a";
  setting.template_length = 8;
  setting.history = &lines.history;
  setting.warn_after = warn_after;
  setting.completes = true;
  line.start(setting);
  Result result{"", 0, 0, false};
  for (const Input& input : inputs_of(script)) {
    EditOutcome outcome = apply(line, input);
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
  EXPECT_EQ(run("{" + std::string(5000, 'p') + "}").bells, 1);  // past 80 and full: one paste
  EXPECT_EQ(run(std::string(81, 'x') + "<bs><bs>xx").bells, 1);
  EXPECT_EQ(run("abc", false, 2).bells, 1);
}

TEST(EditLineTest, EnterAndCtrlDEndTheLine) {
  EXPECT_TRUE(run("ls<enter>").done);
  EXPECT_FALSE(run("ls").done);
  static LineEdit line;
  line.start(LineSetting{});
  EXPECT_TRUE(line.apply(key_of("<^d>")).end_of_input);
  line.apply(key_of("a"));
  EXPECT_FALSE(line.apply(key_of("<^d>")).end_of_input);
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
      // An accent joins its letter, a joiner what it joins: one Backspace
      // takes the whole, the cursor never stops inside.
      {"e\xcc\x81<bs>", "", 0},
      {"ae\xcc\x81<left>x", "axe\xcc\x81", 2},
      {"\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9<left>x",
       "x\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9", 1},
      {"a\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9<bs>", "a", 1},
      {"e\xcc\x81<home><del>", "", 0},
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
  line.apply(key_of("a"));
  line.apply(key_of("<left>"));
  line.apply(key_of("<bs>"));
  EXPECT_EQ(std::string(line.text(), line.length()), "a");
}

// A completion replaces the word before the cursor.
TEST(EditLineTest, CompletionReplacesTheWordBeforeTheCursor) {
  static LineEdit line;
  line.start(LineSetting{});
  for (const Input& input : inputs_of("ls de x<left><left>")) apply(line, input);
  line.replace_before_cursor(3, "design.pld ", 11);
  EXPECT_EQ(std::string(line.text(), line.length()), "ls design.pld  x");
  EXPECT_EQ(line.cursor(), 14u);
}

}  // namespace
}  // namespace druv
