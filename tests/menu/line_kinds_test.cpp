// What each of DRUV's prompts tells the line editor its line is for: the
// history that Up recalls there and whether Tab completes file names.
#include <string>
#include <vector>

#include "console/console_input.h"
#include "fake_platform_test.h"
#include "menu/help_viewer.h"
#include "menu/main_loop.h"
#include "options/options_reader.h"

namespace druv {
namespace {

class LineKindsTest : public FakePlatformTest {};

// "#c" alone on its line, then 25 text lines: one pause.
std::string help_with_a_pause() {
  std::string text = "#c\n";
  for (int i = 1; i <= 25; ++i) text += "line " + std::to_string(i) + "\n";
  return text + "~\n";
}

// Walks one scripted session through file choice, option menu, tool run, system prompt and help,
// and checks what was recorded for each read.
TEST_F(LineKindsTest, EveryPromptSaysWhatItsLineIsFor) {
  // The files must be there before the loop runs: section c offers the option -o that the second
  // 'o' picks, and the help section is long enough to pause, which is where 's' is typed.
  fake->files = {{"d.pld", "a design\n"},
                 {"d.int", "an old output\n"},
                 {OPTIONS_FILE_NAME, "#c\n-o 1 output file.\n=The output!\n~\n"},
                 {HELP_FILE_NAME, help_with_a_pause()}};
  fake->environment["COMSPEC"] = "/bin/command";
  struct Read {
    const char* answer;
    const char* read;
  } session[] = {
      {"c", "KEY 80 [Enter Command: ]"},
      {"d.pld", "ANSWER 80 [Specify File: ]"},
      {"n", "KEY 80 [Enter: ]"},
      {"e.int", "ANSWER 80 [Specify new destination filename: ]"},
      {"o", "KEY 80 [Enter: ]"},
      {"o", "KEY 80 [Enter: ]"},
      {"f.int", "ANSWER 80 [Enter [arg 1]: ]"},
      {"", "KEY 80 [Enter: ]"},
      {"", "KEY 80 [Enter: ]"},
      {"", "KEY 80 [Hit return to continue ...]"},
      {"r", "KEY 80 [Enter Command: ]"},
      {"ls", "COMMAND 80 [OS command (<CR> return to DRUV): ]"},
      {"", "COMMAND 80 [System (<CR> to return)> ]"},
      {"h", "KEY 80 [Enter Command: ]"},
      {"c", "KEY 80 [Help on what command: ]"},
      {"s", "KEY 80 [<CR> to continue, S to stop: ]"},
      {"", "KEY 80 [Hit return to continue ...]"},
      {"e", "KEY 80 [Enter Command: ]"},
  };
  // Both lists come from one table, so an answer and the prompt it belongs to share an index.
  std::vector<std::string> answers;
  std::vector<std::string> expected;
  for (const Read& read : session) {
    answers.push_back(read.answer);
    expected.push_back(read.read);
  }
  FakeLineReader reader(*fake, answers);
  read_lines_with(reader);
  EXPECT_EQ(run_until_exit(run_main_loop), 0);
  std::vector<std::string> reads;
  for (const EditedRead& read : reader.reads) reads.push_back(read.text());
  // Comparing whole lists also catches a prompt too many or too few.
  EXPECT_EQ(reads, expected);
  // An ASSERT, since the next lines index both elements.
  ASSERT_EQ(fake->executed.size(), 2u);
  // The argument typed in the option menu, f.int, is on the command line; the destination e.int
  // typed before it is not.
  EXPECT_EQ(fake->executed[0].line(), "lgc -o f.int ");
  EXPECT_EQ(fake->executed[1].line(), "ls");
}

}  // namespace
}  // namespace druv
