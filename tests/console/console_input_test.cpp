/*
 * Checks how prompts read their input: a command key, a word, a whole line or a bare return. Most
 * tests queue bytes with give_input, call a reading function and compare its result, the bytes
 * consumed and the output. The rest put a FakeLineReader in place of the bytes, so that whole
 * lines arrive as from a line editor. A key read after the call under test often serves as a
 * probe, since it shows whether the earlier read left part of its line behind. The end of input is
 * tested through run_until_exit, because it ends the program with status 0.
 */
#include "console/console_input.h"

#include <cstring>
#include <string>
#include <vector>

#include "console/console_output.h"
#include "fake_platform_test.h"

namespace druv {
namespace {

class ConsoleInputTest : public FakePlatformTest {
 protected:
  // The line that read_line stores, and the key that the next prompt sees.
  std::string line_then_next_key(const std::string& input, ReadMode mode) {
    give_input(input);
    char buffer[LINE_LENGTH + 1];
    // With '*' in every byte, a terminator stored too late shows up as stars in the returned
    // string.
    std::memset(buffer, '*', sizeof buffer);
    read_line(buffer, LINE_LENGTH, mode);
    // The key tells whether the whole line was used up: "abc def\nq\n" read as a word gives
    // "abc|q", while a leftover " def" would give "abc| ".
    return std::string(buffer) + "|" + static_cast<char>(read_command_key());
  }
};

TEST_F(ConsoleInputTest, CommandKeyTakesFirstCharacterOfLine) {
  // '@' and '[' stand just before 'A' and just after 'Z', so they catch a wrong bound in the
  // lower-casing. 0xff must come back as 255, not as a negative value, and 0xc9 stays as it is. A
  // CR is dropped only right before the newline.
  struct Case {
    std::string input;
    int key;
  } cases[] = {
      {"\n", '\n'},
      {"Compile\n", 'c'},
      {"c\n", 'c'},
      {" c\n", ' '},
      {"\xff"
       "abc\n",
       0xff},
      {"\xc9\n", 0xc9},
      {"Z\r\n", 'z'},
      {"\r\n", '\n'},
      {"\rx\n", '\r'},
      {"[\n", '['},
      {"@\n", '@'},
  };
  for (const Case& c : cases) {
    // The second line proves that the rest of the first is dropped: after "Compile" the next key
    // is 'q', not 'o'.
    give_input(c.input + "q\n");
    EXPECT_EQ(read_command_key(), c.key) << c.input;
    EXPECT_EQ(read_command_key(), 'q') << c.input;
  }
}

TEST_F(ConsoleInputTest, ReadLineStoresWordOrLine) {
  // A word ends at the first white space, so a leading blank or tab gives an empty one. A whole
  // line keeps its blanks, tabs and a lone CR, but not the CR of a CR LF ending.
  struct Case {
    std::string input;
    ReadMode mode;
    std::string expected;
  } cases[] = {
      {"abc def\nq\n", ReadMode::WORD, "abc|q"},
      {"  abc\nq\n", ReadMode::WORD, "|q"},
      {"\tabc\nq\n", ReadMode::WORD, "|q"},
      {"\nq\n", ReadMode::WORD, "|q"},
      {"dir /w\nq\n", ReadMode::WHOLE_LINE, "dir /w|q"},
      {"a\tb \nq\n", ReadMode::WHOLE_LINE, "a\tb |q"},
      {"dir /w\r\nq\r\n", ReadMode::WHOLE_LINE, "dir /w|q"},
      {"a\rb\nq\n", ReadMode::WHOLE_LINE, "a\rb|q"},
      {"last", ReadMode::WHOLE_LINE, "last|"},
  };
  for (const Case& c : cases) {
    std::string expected = c.expected;
    // An expected value that ends in '|' has no next key. The helper can't be used for it, since
    // its read_command_key would end the program.
    if (expected.back() == '|') {
      // The end of input at the next prompt ends the program.
      give_input(c.input);
      char buffer[LINE_LENGTH + 1];
      read_line(buffer, LINE_LENGTH, c.mode);
      EXPECT_EQ(std::string(buffer) + "|", expected);
      EXPECT_EQ(run_until_exit([] { read_command_key(); }), 0);
      EXPECT_EQ(fake->output, "\r\n");
      continue;
    }
    EXPECT_EQ(line_then_next_key(c.input, c.mode), expected) << c.input;
  }
}

TEST_F(ConsoleInputTest, ReadLineKeepsAtMostSizeCharacters) {
  // The lengths lie around the limit of 80: 79 and 80 are kept whole, 81 and 100 are cut to 80.
  for (std::size_t length : {79u, 80u, 81u, 100u}) {
    std::string line(length, 'a');
    give_input(line + "\nq\n");
    // One byte more than read_line may use: the size passed leaves out the terminator, which lands
    // at index 80 for a full line, so index 81 must keep its '*'.
    char buffer[LINE_LENGTH + 2];
    std::memset(buffer, '*', sizeof buffer);
    read_line(buffer, LINE_LENGTH, ReadMode::WHOLE_LINE);
    std::size_t kept = length < 80 ? length : 80;
    EXPECT_EQ(std::string(buffer), std::string(kept, 'a')) << length;
    EXPECT_EQ(buffer[kept], '\0');
    EXPECT_EQ(buffer[LINE_LENGTH + 1], '*') << "written past the buffer";
    EXPECT_EQ(read_command_key(), 'q') << length;
  }
}

TEST_F(ConsoleInputTest, ControlZEndsInputWhereItStands) {
  // The literal is split because 'b' is a hex digit and would otherwise become part of the \x1a
  // escape.
  give_input(
      "a\n\x1a"
      "b\n");
  EXPECT_EQ(read_command_key(), 'a');
  EXPECT_EQ(run_until_exit([] { read_command_key(); }), 0);
  EXPECT_EQ(fake->output, "\r\n");
}

TEST_F(ConsoleInputTest, WaitForReturnDropsOneLine) {
  give_input("xyz\nq\n");
  wait_for_return();
  EXPECT_EQ(fake->output, "\r\nHit return to continue ...");
  EXPECT_EQ(read_command_key(), 'q');
}

TEST_F(ConsoleInputTest, EndOfInputAtAnyPromptEndsWithStatusZero) {
  char buffer[LINE_LENGTH + 1];
  const std::function<void()> prompts[] = {
      [] { read_command_key(); },
      [&buffer] { read_line(buffer, LINE_LENGTH, ReadMode::WORD); },
      [] { wait_for_return(); },
  };
  for (const auto& prompt : prompts) {
    give_input("");
    EXPECT_EQ(run_until_exit(prompt), 0);
    // Two outputs are allowed because wait_for_return writes its message before it reads; the
    // other two prompts write just the newline at the end of input.
    EXPECT_TRUE(fake->output == "\r\n" || fake->output == "\r\nHit return to continue ...\r\n")
        << fake->output;
  }
}

TEST_F(ConsoleInputTest, NeverReadsPastTheLineConsumed) {
  give_input("abc\nrest\n");
  read_command_key();
  EXPECT_EQ(fake->input_consumed(), 4u);
}

TEST_F(ConsoleInputTest, EachOperationReadsItsLineAndNoMore) {
  char buffer[LINE_LENGTH + 1];
  // flush_line takes the character last read: after 'a' it reads on through the newline, after
  // '\n' it reads nothing. A line of exactly 80 characters fills the buffer before its newline is
  // reached, yet all 81 bytes must go.
  struct Case {
    std::string line;
    std::function<void()> operation;
  } cases[] = {
      {"abc def\n", [&buffer] { read_line(buffer, LINE_LENGTH, ReadMode::WORD); }},
      {"\tabc\n", [&buffer] { read_line(buffer, LINE_LENGTH, ReadMode::WORD); }},
      {"a\rb\r\n", [&buffer] { read_line(buffer, LINE_LENGTH, ReadMode::WHOLE_LINE); }},
      {std::string(100, 'a') + "\n",
       [&buffer] { read_line(buffer, LINE_LENGTH, ReadMode::WHOLE_LINE); }},
      {std::string(80, 'a') + "\n",
       [&buffer] { read_line(buffer, LINE_LENGTH, ReadMode::WHOLE_LINE); }},
      {"xyz\r\n", [] { wait_for_return(); }},
      {"\n", [] { wait_for_return(); }},
      {"\xff\xff\n", [] { read_command_key(); }},
      {"bc\n", [] { flush_line('a'); }},
      {"", [] { flush_line('\n'); }},
  };
  for (const Case& c : cases) {
    give_input(c.line + "rest\n");
    c.operation();
    EXPECT_EQ(fake->input_consumed(), c.line.size()) << c.line;
  }
}

TEST_F(ConsoleInputTest, LineCutShortByTheEndStillAnswersItsPrompt) {
  char buffer[LINE_LENGTH + 1];
  give_input("Compile");
  EXPECT_EQ(read_command_key(), 'c');
  EXPECT_EQ(run_until_exit([] { read_command_key(); }), 0);
  // Ctrl-Z and a plain end of input act alike: "ab" is still delivered, and only the next read
  // ends the program. The "cd" after Ctrl-Z is never seen.
  for (std::string input : {"ab\x1a"
                            "cd\n",
                            "ab"}) {
    give_input(input);
    read_line(buffer, LINE_LENGTH, ReadMode::WHOLE_LINE);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(run_until_exit([&buffer] { read_line(buffer, LINE_LENGTH, ReadMode::WHOLE_LINE); }),
              0);
    EXPECT_EQ(fake->output, "\r\n");
  }
  give_input("xyz");
  wait_for_return();
  EXPECT_EQ(run_until_exit([] { wait_for_return(); }), 0);
}

// At a terminal the line editor hands over whole lines, and each is read
// by the rules of a typed one; the end of its input ends the program.
TEST_F(ConsoleInputTest, EditedLinesAreReadLikeTypedOnes) {
  struct Case {
    std::string line;
    ReadMode mode;
    std::string expected;
  } cases[] = {
      {"abc def", ReadMode::WORD, "abc"},
      {"abc def", ReadMode::WHOLE_LINE, "abc def"},
      {"\tabc", ReadMode::WORD, ""},
      {"", ReadMode::WHOLE_LINE, ""},
      {"a\rb", ReadMode::WHOLE_LINE, "a\rb"},
      {"ab\x1a", ReadMode::WHOLE_LINE, "ab"},
      {std::string(80, 'x'), ReadMode::WHOLE_LINE, std::string(80, 'x')},
      // The editor never cuts: the line is cut here, as a typed one is.
      {std::string(100, 'x'), ReadMode::WHOLE_LINE, std::string(80, 'x')},
  };
  for (const Case& c : cases) {
    // These bytes are a decoy: the count of 0 consumed below shows that lines come from the reader
    // alone.
    give_input("never read\n");
    FakeLineReader reader(*fake, {c.line, "Quit"});
    read_lines_with(reader);
    char buffer[LINE_LENGTH + 1];
    read_line(buffer, LINE_LENGTH, c.mode);
    EXPECT_EQ(std::string(buffer), c.expected) << c.line;
    // Ctrl-Z ends the input where it stands, the next line unread.
    if (c.line.find('\x1a') == std::string::npos) {
      // The key comes from the reader's second line, "Quit", so the first was used up whole, even
      // when cut from 100 characters to 80.
      EXPECT_EQ(read_command_key(), 'q') << c.line;
    }
    EXPECT_EQ(run_until_exit([] { read_command_key(); }), 0) << c.line;
    EXPECT_EQ(fake->output, "\r\n") << c.line;
    EXPECT_EQ(fake->input_consumed(), 0u) << c.line;
  }
}

// A line the editor gives as too long (a pasted line dropped for want of
// room) is read as a line too long at every prompt, however little of it
// came: cut where a line is cut, never taken whole.
TEST_F(ConsoleInputTest, ALineGivenAsTooLongIsReadAsCut) {
  std::string too_long = FakeLineReader::TOO_LONG;
  // TOO_LONG in front of a line marks it as too long. "echo CUT" has 8 characters, far below the
  // limit, and is still reported as CUT; the mark itself does not reach the buffer. The unmarked
  // "ok" shows that the state does not carry over to the next line.
  FakeLineReader reader(*fake, {too_long + "echo CUT", too_long, too_long + "abc def", "ok"});
  read_lines_with(reader);
  char buffer[LINE_LENGTH + 1];
  EXPECT_EQ(read_line(buffer, LINE_LENGTH, ReadMode::WHOLE_LINE), LineRead::CUT);
  EXPECT_STREQ(buffer, "echo CUT");
  EXPECT_EQ(read_line(buffer, LINE_LENGTH, ReadMode::WHOLE_LINE), LineRead::CUT);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(read_line(buffer, LINE_LENGTH, ReadMode::WORD), LineRead::CUT);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(read_line(buffer, LINE_LENGTH, ReadMode::WHOLE_LINE), LineRead::WHOLE);
  EXPECT_STREQ(buffer, "ok");
}

// Each read tells the editor what its line is for and how long it may be,
// after the prompt that the editor then draws.
TEST_F(ConsoleInputTest, EachReadTellsTheEditorWhatItsLineIsFor) {
  FakeLineReader reader(*fake, {"c", "d.pld", "ls", "s", ""});
  read_lines_with(reader);
  char buffer[LINE_LENGTH + 1];
  console_write("Enter Command: ");
  read_command_key();
  console_write("\nSpecify File: ");
  read_line(buffer, LINE_LENGTH, ReadMode::WORD);
  console_write("OS command: ");
  read_line(buffer, LINE_LENGTH, ReadMode::WHOLE_LINE, LineKind::COMMAND);
  // No prompt is written before this read, so its entry must be "[]": the text of the read before
  // is not used again.
  read_line(buffer, 20, ReadMode::WHOLE_LINE, LineKind::KEY);
  wait_for_return();
  std::vector<std::string> reads;
  for (const EditedRead& read : reader.reads) reads.push_back(read.text());
  // Each entry gives the kind, the longest line allowed and the prompt. The prompt is only what
  // follows the last newline, so "\nSpecify File: " is listed without its line break.
  EXPECT_EQ(reads, (std::vector<std::string>{
                       "KEY 80 [Enter Command: ]",
                       "ANSWER 80 [Specify File: ]",
                       "COMMAND 80 [OS command: ]",
                       "KEY 20 []",
                       "KEY 80 [Hit return to continue ...]",
                   }));
}

}  // namespace
}  // namespace druv
