/*
 * Drives the option menu with scripted console input and compares what it leaves behind: the
 * printed text, the values in the option table, the last argument in answer, the input consumed
 * and the result. The fixture puts an options file in place, and new input means a new fake
 * platform, so a case sets its input before it calls the menu. Table and answer outlive a run, so
 * loops that compare them in full set them back first. Two tests go past the menu itself: one
 * types a whole command line without an options file, the other enters arguments for a single
 * slot.
 */
#include "options/option_menu.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/bounded_string.h"
#include "fake_platform_test.h"
#include "state/shell_state.h"
#include "state/option_table.h"
#include "options/options_reader.h"

namespace druv {
namespace {

// Section o comes first, so reading tool c also shows that a foreign section is skipped. Tool c
// fills slot 0 with x, slot 1 with y and slot 2 with l, in file order.
const char OPTIONS_FILE[] =
    "#o\n"
    "-q 0 other tool.\n"
    "~\n"
    "#c\n"
    "-x 0 no arguments.\n"
    "=Never shown!\n"
    "-y -2 two names.\n"
    "=Names of the two files!\n"
    "-L 1 Listing.\n"
    "=Name of the list file!\n"
    "~\n";

// What the menu makes of section c: keys and texts in lower case, as -L becomes [l], and the count
// without its '-', as -2 becomes 2.
const std::string OPTION_LIST =
    "\nAvailable Options\n"
    "\n  [x]   0 no arguments"
    "\n  [y]   2 two names"
    "\n  [l]   1 listing"
    "\n  <CR> to return to previous menu"
    "\n\n";
const std::string NAMES = "\nNames of the two files\n\n";
const std::string LIST_FILE = "\nName of the list file\n\n";
const std::string ARG1 = "Enter [arg 1]: ";
const std::string ARG2 = "Enter [arg 2]: ";
const std::string ENTER = "Enter: ";
const std::string L_TOO_LONG = "\nArguments too long for option [l]\n";
const std::string Y_TOO_LONG = "\nArguments too long for option [y]\n";

// Seeds answer so that a test can tell an answer left alone from one that was emptied.
constexpr char UNCHANGED[] = "keep";

class OptionMenuTest : public FakePlatformTest {
 protected:
  void SetUp() override {
    // The base fixture creates the fake, so it has to run before fake->files is touched.
    FakePlatformTest::SetUp();
    fake->files[OPTIONS_FILE_NAME] = OPTIONS_FILE;
    copy_string(answer, UNCHANGED);
  }

  // Runs the menu of tool c on INPUT; every line of it must be read.
  MenuResult run_menu(const std::string& input) {
    give_input(input);
    MenuResult result = option_menu('c', answer);
    // Input left over fails the run, so tests that expect unread lines call option_menu directly.
    EXPECT_EQ(fake->input_consumed(), input.size()) << input;
    EXPECT_EQ(fake->open_files, 0);
    return result;
  }

  // Copies the first SLOTS values, so that a row is compared at once; SLOTS must not exceed
  // OPTION_SLOTS.
  std::vector<std::string> values(int slots) const {
    return std::vector<std::string>(shell.options.value, shell.options.value + slots);
  }

  char answer[FILE_NAME_SIZE];
};

// A value is the first word of each answer plus a blank, or "#" for an option with count 0.
// Answers of 39 and 38 characters take 39 + 1 + 38 + 1 = 79 and fit; 39 and 39 take 80, so the
// whole value is dropped and answer is emptied. An answer that is empty or starts with a blank or
// tab drops the value in the same way, but without a message.
TEST_F(OptionMenuTest, Transcripts) {
  const std::string a79(79, 'a');
  struct Case {
    const char* name;
    std::string input;
    std::string after_list;
    std::vector<std::string> values;
    std::string answer;
  } cases[] = {
      {"empty line", "\n", ENTER, {"", "", ""}, UNCHANGED},
      {"first character", "xyz\n\n", ENTER + ENTER, {"#", "", ""}, UNCHANGED},
      {"upper-case key", "X\n\n", ENTER + ENTER, {"#", "", ""}, UNCHANGED},
      {"count 0 again", "x\nx\n\n", ENTER + ENTER + ENTER, {"#", "", ""}, UNCHANGED},
      {"two answers", "y\na\nb\n\n", ENTER + NAMES + ARG1 + ARG2 + ENTER, {"", "a b ", ""}, "b"},
      {"second choice replaces",
       "y\na\nb\nY\nc\nd\n\n",
       ENTER + NAMES + ARG1 + ARG2 + ENTER + NAMES + ARG1 + ARG2 + ENTER,
       {"", "c d ", ""},
       "d"},
      {"empty second answer drops the first",
       "y\na\nb\ny\nc\n\n\n",
       ENTER + NAMES + ARG1 + ARG2 + ENTER + NAMES + ARG1 + ARG2 + ENTER,
       {"", "", ""},
       ""},
      {"first word of an answer",
       "l\nlist.lst more words\n\n",
       ENTER + LIST_FILE + ARG1 + ENTER,
       {"", "", "list.lst "},
       "list.lst"},
      {"answer starting with a blank",
       "l\nold\nl\n name\n\n",
       ENTER + LIST_FILE + ARG1 + ENTER + LIST_FILE + ARG1 + ENTER,
       {"", "", ""},
       ""},
      {"answer starting with a tab",
       "l\n\tname\n\n",
       ENTER + LIST_FILE + ARG1 + ENTER,
       {"", "", ""},
       ""},
      {"unknown key",
       "q\nQ\nx\n\n",
       ENTER + "\nInvalid option [q]\n" + ENTER + "\nInvalid option [q]\n" + ENTER + ENTER,
       {"#", "", ""},
       UNCHANGED},
      {"NUL key",
       std::string("\0\n\n", 3),
       ENTER + "\nInvalid option [" + std::string(1, '\0') + "]\n" + ENTER,
       {"", "", ""},
       UNCHANGED},
      // The value holds 79 characters: each answer must fit with its blank.
      {"78 characters fit",
       "l\n" + std::string(78, 'a') + "\n\n",
       ENTER + LIST_FILE + ARG1 + ENTER,
       {"", "", std::string(78, 'a') + " "},
       std::string(78, 'a')},
      {"79 characters",
       "l\nold\nl\n" + a79 + "\n\n",
       ENTER + LIST_FILE + ARG1 + ENTER + LIST_FILE + ARG1 + L_TOO_LONG + ENTER,
       {"", "", ""},
       ""},
      {"80 characters",
       "l\n" + std::string(80, 'a') + "\n\n",
       ENTER + LIST_FILE + ARG1 + L_TOO_LONG + ENTER,
       {"", "", ""},
       ""},
      {"a longer line",
       "l\n" + std::string(200, 'a') + "\n\n",
       ENTER + LIST_FILE + ARG1 + L_TOO_LONG + ENTER,
       {"", "", ""},
       ""},
      {"two answers that fit",
       "y\n" + std::string(39, 'a') + "\n" + std::string(38, 'b') + "\n\n",
       ENTER + NAMES + ARG1 + ARG2 + ENTER,
       {"", std::string(39, 'a') + " " + std::string(38, 'b') + " ", ""},
       std::string(38, 'b')},
      {"second answer too long",
       "y\n" + std::string(39, 'a') + "\n" + std::string(39, 'b') + "\n\n",
       ENTER + NAMES + ARG1 + ARG2 + Y_TOO_LONG + ENTER,
       {"", "", ""},
       ""},
  };
  for (const Case& c : cases) {
    // One fixture serves all cases, so a value or answer from the case before would otherwise show
    // up in this one.
    reset_shell_state();
    copy_string(answer, UNCHANGED);
    EXPECT_EQ(run_menu(c.input), MenuResult::LEFT) << c.name;
    EXPECT_EQ(fake->output, crlf(OPTION_LIST + c.after_list)) << c.name;
    EXPECT_FALSE(fake->blank_writes.empty()) << c.name << ": the screen is cleared";
    EXPECT_EQ(values(3), c.values) << c.name;
    EXPECT_EQ(answer, c.answer) << c.name;
  }
}

TEST_F(OptionMenuTest, ListEndsAtAnEmptyEntryButEveryKeyIsFound) {
  // Slots 0 and 1 both have the key a once -A is in lower case, "-." leaves slot 3 empty, and z
  // lands in slot 4, behind the entry that ends the list.
  fake->files[OPTIONS_FILE_NAME] =
      "#c\n"
      "-a 1 first.\n=First!\n"
      "-A 1 second.\n=Second!\n"
      "-w 0 a-b--c 50%d off.\n"
      "-.\n"
      "-z 0 hidden.\n"
      "~\n";
  // 'a' takes slot 0, the first match, and 'v' is its argument; 'z' is accepted although the list
  // does not show it; the empty line leaves the menu.
  EXPECT_EQ(run_menu("a\nv\nz\n\n"), MenuResult::LEFT);
  EXPECT_EQ(fake->output, crlf("\nAvailable Options\n"
                               "\n  [a]   1 first"
                               "\n  [a]   1 second"
                               "\n  [w]   0 abc 50%d off"
                               "\n  <CR> to return to previous menu"
                               "\n\n" +
                               ENTER + "\nFirst\n\n" + ARG1 + ENTER + ENTER));
  EXPECT_EQ(values(5), (std::vector<std::string>{"v ", "", "", "", "#"}));
  EXPECT_STREQ(answer, "v");
}

TEST_F(OptionMenuTest, ReopeningReloadsTheListAndKeepsTheValues) {
  clear_option_table(shell.options);
  load_tool_options(shell.options, 'c');
  // Neither run below picks the key of slot 2, so this value has to survive both loads.
  copy_string(shell.options.value[2], "old.lst ");
  EXPECT_EQ(run_menu("x\n\n"), MenuResult::LEFT);

  // Other texts for the same keys in the same slots: the printed list tells whether the file was
  // read again.
  fake->files[OPTIONS_FILE_NAME] = "#c\n-x 0 none.\n-y -2 two.\n-l 1 list.\n~\n";
  EXPECT_EQ(run_menu("\n"), MenuResult::LEFT);
  EXPECT_EQ(fake->output, crlf("\nAvailable Options\n"
                               "\n  [x]   0 none"
                               "\n  [y]   2 two"
                               "\n  [l]   1 list"
                               "\n  <CR> to return to previous menu"
                               "\n\n" +
                               ENTER));
  EXPECT_EQ(values(3), (std::vector<std::string>{"#", "", "old.lst "}));
}

// A section without '~' counts as nothing to list although it holds an entry, and it prints
// nothing, unlike a section that is not there.
TEST_F(OptionMenuTest, NothingToList) {
  struct Case {
    const char* name;
    std::string file;
    std::string printed;
  } cases[] = {
      {"no section", "#o\n-q 0 other.\n~\n", "Invalid option"},
      {"section without '~'", "#c\n-x 0 a.\n=A!\n", ""},
  };
  for (const Case& c : cases) {
    fake->files[OPTIONS_FILE_NAME] = c.file;
    // The line x must stay unread. Taken as a key, it would show in the consumed count and, in the
    // second case, as "#" in slot 0.
    give_input("x\n");
    EXPECT_EQ(option_menu('c', answer), MenuResult::NOTHING_TO_LIST) << c.name;
    EXPECT_EQ(fake->output, c.printed) << c.name;
    EXPECT_EQ(fake->input_consumed(), 0u) << c.name << ": no key is read";
    EXPECT_TRUE(fake->blank_writes.empty()) << c.name;
    EXPECT_STREQ(shell.options.value[0], "") << c.name;
    EXPECT_EQ(fake->open_files, 0) << c.name;
  }
}

// The typed line is stored as it stands, blanks and tabs included. At 80 characters it is
// accepted; at 81 the first 80 are stored all the same, so a caller has to go by the result and
// not by the stored text.
TEST_F(OptionMenuTest, WithoutOptionsFileTheWholeCommandLineIsTyped) {
  const std::string too_long = crlf("\n=> Line not run: longer than 80 characters\n");
  const std::string holds_nul = crlf("\n=> Line not run: it holds a NUL byte\n");
  struct Case {
    std::string line;
    std::string command_line;
    MenuResult result;
    std::string said;
  } cases[] = {
      {"lgc -x  a\tb ", "lgc -x  a\tb ", MenuResult::COMMAND_TYPED, ""},
      {"", "", MenuResult::COMMAND_TYPED, ""},
      {" leading", " leading", MenuResult::COMMAND_TYPED, ""},
      {std::string(80, 'c'), std::string(80, 'c'), MenuResult::COMMAND_TYPED, ""},
      // A cut line or one that ends early at a NUL is never run.
      {std::string(81, 'c'), std::string(80, 'c'), MenuResult::COMMAND_REFUSED, too_long},
      {std::string("rm -r build\0-old", 17), "rm -r build", MenuResult::COMMAND_REFUSED, holds_nul},
      {std::string("\0rm", 3), "", MenuResult::COMMAND_REFUSED, holds_nul},
  };
  // Takes away the options file that SetUp put there.
  fake->files.clear();
  for (const Case& c : cases) {
    // A stale line, so that an empty answer is seen to overwrite it.
    copy_string(shell.command_line, "old");
    give_input(c.line + "\nnext\n");
    EXPECT_EQ(option_menu('c', answer), c.result) << c.line;
    EXPECT_EQ(fake->output, crlf("\n=> Options list file not available."
                                 "\n\tType program name with options."
                                 "\n\tRefer to manual for details."
                                 "\n\nEnter: ") +
                                c.said);
    EXPECT_EQ(shell.command_line, c.command_line);
    // The typed line and its newline, also when the line is too long: its tail must not be left
    // for the next read.
    EXPECT_EQ(fake->input_consumed(), c.line.size() + 1) << "one line only";
    EXPECT_STREQ(answer, UNCHANGED);
  }
}

// enter_option_args on slot 0 with the entry text SPEC, its value starting
// as "old ".
TEST_F(OptionMenuTest, ArgumentEntry) {
  // The result says whether the key was found, not whether its arguments were accepted: "y -2"
  // answered with a and an empty line gives 1 and an empty value. An unknown key gives 0 and
  // leaves value and answer alone. A count that is absent or not a digit works as 0.
  struct Case {
    std::string entry;
    int key;
    std::string input;
    int result;
    std::string printed;
    std::string value;
    std::string answer;
  } cases[] = {
      {"x 0 none", 'x', "", 1, "", "#", UNCHANGED},
      {"x", 'x', "", 1, "", "#", UNCHANGED},    // count absent
      {"x -", 'x', "", 1, "", "#", UNCHANGED},  // marked, count absent
      {"x z", 'x', "", 1, "", "#", UNCHANGED},  // not a digit
      {"x -z", 'x', "", 1, "", "#", UNCHANGED},
      {"\xc9 0", 0xc9, "", 1, "", "#", UNCHANGED},  // 8-bit key
      {"y -2 two", 'y', "a\nb\n", 1, "\nD\n\n" + ARG1 + ARG2, "a b ", "b"},
      {"y 2-", 'y', "a\nb\n", 1, "\nD\n\n" + ARG1 + ARG2, "a b ", "b"},
      {"n 9", 'n', "1\n2\n3\n4\n5\n6\n7\n8\n9\n", 1,
       "\nD\n\nEnter [arg 1]: Enter [arg 2]: Enter [arg 3]: Enter [arg 4]: Enter [arg 5]: "
       "Enter [arg 6]: Enter [arg 7]: Enter [arg 8]: Enter [arg 9]: ",
       "1 2 3 4 5 6 7 8 9 ", "9"},
      {"y -2", 'y', "a\n\n", 1, "\nD\n\n" + ARG1 + ARG2, "", ""},
      {"l 1", 'l', "  x\n", 1, "\nD\n\n" + ARG1, "", ""},
      {"q 0", 'x', "", 0, "", "old ", UNCHANGED},  // no such key
      {"", '\0', "", 0, "", "old ", UNCHANGED},    // an empty entry has no key
  };
  for (const Case& c : cases) {
    reset_shell_state();
    // Digits behind the terminator must not count: past the end is absent.
    std::memset(shell.options.entry[0], '5', OPTION_TEXT_SIZE);
    // For the entry "x" the terminator is at index 1 and the count would stand at index 2, where a
    // leftover '5' would ask for five arguments.
    copy_string(shell.options.entry[0], c.entry.c_str());
    copy_string(shell.options.description[0], "D");
    copy_string(shell.options.value[0], "old ");
    copy_string(answer, UNCHANGED);
    give_input(c.input);
    // The key is an int, so 0xc9 has to match its entry even where plain char is signed.
    EXPECT_EQ(enter_option_args(c.key, answer), c.result) << c.entry;
    EXPECT_EQ(fake->output, crlf(c.printed)) << c.entry;
    EXPECT_STREQ(shell.options.value[0], c.value.c_str()) << c.entry;
    EXPECT_EQ(answer, c.answer) << c.entry;
    EXPECT_EQ(fake->input_consumed(), c.input.size()) << c.entry;
  }
}

}  // namespace
}  // namespace druv
