#include "menu/help_viewer.h"

#include <map>
#include <random>
#include <string>

#include "fake_platform_test.h"
#include "state/shell_state.h"

namespace druv {
namespace {

// "#c" alone on its line, then 44 text lines: 45 newlines, two pauses.
std::string long_section() {
  std::string text = "#c\n";
  for (int i = 1; i <= 44; ++i) text += "line " + std::to_string(i) + "\n";
  return text + "~\n";
}

class HelpViewerTest : public FakePlatformTest {
 protected:
  // Runs show_help on FILES with INPUT on the console; the exit status, or
  // -1 when it returned, the key it gave in LAST_KEY.
  int help(const std::map<std::string, std::string>& files, const std::string& input) {
    fake->files = files;
    give_input(input);
    return run_until_exit([this] { last_key = show_help(); });
  }

  int last_key = 0;
};

// Every way out of the viewer closes the help file, gives the last key it
// read and reads no line that it did not ask for.
TEST_F(HelpViewerTest, ClosesFileAndLeavesLastKeyOnEveryPath) {
  const std::map<std::string, std::string> here = {{HELP_FILE_NAME, long_section()}};
  const std::map<std::string, std::string> on_a = {
      {std::string(DRIVE_NAME_PREFIX) + "a:druvhelp.txt", "#c\ntext\n~\n"}};
  const std::map<std::string, std::string> short_here = {{HELP_FILE_NAME, "#c\ntext"}};
  struct Case {
    const char* name;
    const std::map<std::string, std::string>& files;
    std::string input;
    char key;
  } cases[] = {
      {"shown through both pauses", here, "c\n\n\n", 'c'},
      {"stopped at first pause", here, "C\nstop\n", 'c'},
      {"shown to end of file", short_here, "c\n", 'c'},
      {"no tag for letter", here, "t\n", 't'},
      {"not a command", here, "x\n", 'x'},
      {"empty answer", here, "\n", '\n'},
      {"file on drive", on_a, "A\nc\n", 'c'},
      {"file on drive, not a command", on_a, "a\nq\n", 'q'},
      {"no file on drive", on_a, "b\n", 'b'},
      {"empty drive answer", on_a, "\n", '\n'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(help(c.files, c.input + "next\n"), -1) << c.name;
    EXPECT_EQ(fake->open_files, 0) << c.name;
    EXPECT_EQ(last_key, c.key) << c.name;
    EXPECT_EQ(fake->input_consumed(), c.input.size()) << c.name;
  }
}

// The program ends where it stands, as exit(3) ends it: the help file is
// left to the system to close.
TEST_F(HelpViewerTest, EndOfInputEndsTheProgram) {
  const std::map<std::string, std::string> here = {{HELP_FILE_NAME, long_section()}};
  for (const char* input : {"", "c\n", "c\n\n"}) {
    EXPECT_EQ(help(here, input), 0) << input;
    EXPECT_EQ(fake->output.substr(fake->output.size() - 2), "\r\n") << input;
  }
}

TEST_F(HelpViewerTest, LongPauseAnswerIsReadAsOneLine) {
  const std::map<std::string, std::string> here = {{HELP_FILE_NAME, long_section()}};
  for (char first : {'s', 'x'}) {
    std::string answer = first + std::string(300, first);
    help(here, "c\n" + answer + "\n\nnext\n");
    bool stopped = first == 's';
    EXPECT_EQ(fake->output.find("line 44") == std::string::npos, stopped) << first;
    EXPECT_EQ(fake->input_consumed(), 2 + answer.size() + 1 + (stopped ? 0 : 1)) << first;
  }
}

// The drive's help file is looked for in the current folder, whatever the
// drive: "/" names no file at the root.
TEST_F(HelpViewerTest, DriveHelpFileIsInTheCurrentFolder) {
  if (DRIVE_NAME_PREFIX[0] == '\0') GTEST_SKIP() << "the drive named is a real one here";
  help({{"/:druvhelp.txt", "#c\ntext\n~\n"}}, "/\n");
  EXPECT_EQ(fake->output,
            crlf("\n=> No help file on disk; specify drive: \nNo help file on drive /:"));
  help({{std::string(DRIVE_NAME_PREFIX) + "/:druvhelp.txt", "#c\nroot text\n~\n"}}, "/\nc\n");
  EXPECT_NE(fake->output.find("root text"), std::string::npos);
}

// The section of a help file that begins with "#c" and a newline,
// decoded and paged a character at a time: each character as it stands
// but a line end (LF, or CR LF), which goes out as CR LF, up to the first
// '~' or Ctrl-Z, and the pause prompt after every 20th line end.
std::string paged_a_character_at_a_time(const std::string& file) {
  const std::string pause = "\r\n<CR> to continue, S to stop: ";
  std::string shown;
  int lines = 0;
  for (std::size_t i = 2; i < file.size(); ++i) {
    char c = file[i];
    if (c == '~' || c == '\x1a') break;
    if (c == '\r' && i + 1 < file.size() && file[i + 1] == '\n') c = file[++i];
    if (c != '\n') {
      shown += c;
      continue;
    }
    shown += "\r\n";
    if (++lines == HELP_PAGE_LINES) {
      shown += pause;
      lines = 0;
    }
  }
  return shown;
}

// A long section comes out as it would a character at a time, whatever
// the blocks it is read in and the lone CRs, CR LFs split by a block's
// end, long lines, empty lines and the '~' or Ctrl-Z where it ends.
TEST_F(HelpViewerTest, LongSectionsPageAsACharacterAtATime) {
  std::mt19937 random(11);
  const char pieces[] = "\r\n\n\n\x1a~ abcdefgh";
  for (int round = 0; round < 12; ++round) {
    std::string file = "#c\n";
    while (file.size() < 3 * TextStream::BUFFER_SIZE) {
      char piece = pieces[random() % (sizeof pieces - 1)];
      std::size_t times = random() % 6 == 0 ? random() % 300 : 1;
      // About one end in a file, so most sections reach a block's end.
      if (piece == '~' || piece == '\x1a') times = random() % 300 == 0 ? 1 : 0;
      file.append(times, piece);
    }
    std::string shown = paged_a_character_at_a_time(file);
    EXPECT_EQ(help({{HELP_FILE_NAME, file}}, "c\n" + std::string(file.size() / 20, '\n')), -1);
    ASSERT_EQ(fake->output, crlf("\nHelp on what command: ") + shown) << round;
  }
}

}  // namespace
}  // namespace druv
