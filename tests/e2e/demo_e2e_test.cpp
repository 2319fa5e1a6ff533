// The demo workspace: its options list read by DRUV's own reader, and the
// demo design taken through every tool with the stand-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "druv_session.h"
#include "fake_platform_test.h"
#include "state/shell_state.h"
#include "options/options_reader.h"

namespace druv_test {
namespace {

const std::string DEMO_DIR = std::string(DRUV_SOURCE_DIR) + "/demo";

// A file that cannot be opened gives an empty text and no error, which is why the options test
// first checks that its text is not empty. Binary mode keeps the line ends as they are.
std::string read_demo_file(const std::string& name) {
  std::ifstream in(DEMO_DIR + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void copy_demo(const Workspace& workspace) {
  for (const auto& entry : std::filesystem::directory_iterator(DEMO_DIR)) {
    // Subdirectories are passed over, with whatever they hold.
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    workspace.write_file(name, read_demo_file(name));
  }
}

class DemoOptionsTest : public druv::FakePlatformTest {};

// Every section loads whole, has an `i` and an `o` entry, a switch without
// arguments, and a description for each option, all within 79 characters.
// Only the compiler's input entry carries the file-selection mark.
TEST_F(DemoOptionsTest, EverySectionIsCompleteAndFitsTheTable) {
  std::string options = read_demo_file(druv::OPTIONS_FILE_NAME);
  ASSERT_FALSE(options.empty());
  fake->files[druv::OPTIONS_FILE_NAME] = options;
  for (char letter : {'c', 'o', 'j', 't', 's'}) {
    // The sections load into one shared table; clearing it keeps an entry of the previous tool
    // from passing for one of this tool.
    druv::clear_option_table(druv::shell.options);
    EXPECT_EQ(druv::load_tool_options(druv::shell.options, letter).found,
              druv::SectionFound::TO_TILDE)
        << letter;
    int input = druv::find_option_slot(druv::shell.options, 'i');
    int output = druv::find_option_slot(druv::shell.options, 'o');
    // A missing entry stops the test here, because both slots serve as indexes below.
    ASSERT_GE(input, 0) << letter;
    ASSERT_GE(output, 0) << letter;
    EXPECT_EQ(druv::option_argument_count(druv::shell.options, input), 1) << letter;
    EXPECT_EQ(druv::option_argument_count(druv::shell.options, output), 1) << letter;
    bool has_flag = false;
    // The used slots come first, so the first empty entry ends the list; a full table ends it at
    // OPTION_SLOTS.
    for (int slot = 0; slot < druv::OPTION_SLOTS && druv::shell.options.entry[slot][0] != '\0';
         ++slot) {
      const char* entry = druv::shell.options.entry[slot];
      const char* description = druv::shell.options.description[slot];
      EXPECT_LT(std::strlen(entry), 79u) << entry;
      EXPECT_GT(std::strlen(description), 0u) << entry;
      // A stored text of 79 characters could be a longer one that was cut, so 78 is the most that
      // passes.
      EXPECT_LT(std::strlen(description), 79u) << description;
      // In each of the five sections the input entry must be marked and no other entry may be.
      EXPECT_EQ(druv::is_marked_entry(druv::shell.options, slot), slot == input) << entry;
      if (druv::option_argument_count(druv::shell.options, slot) == 0) has_flag = true;
    }
    EXPECT_TRUE(has_flag) << letter;
    EXPECT_TRUE(druv::load_tool_options(druv::shell.options, letter).marked) << letter;
  }
  EXPECT_EQ(fake->output, "");
}

TEST(DemoEndToEnd, CompilerRunsOnTheDemoDesignAndASecondRunMeetsItsOutput) {
  Workspace workspace;
  copy_demo(workspace);
  ASSERT_TRUE(workspace.exists("counter.pld"));
  const std::string line = "lgc -i counter.pld  -o counter.int";

  // In the first run the two empty lines start the command at the execute menu and answer the
  // wait. In the second the output file already exists, so the first empty line cancels the
  // command instead and the next answers the wait.
  SessionResult result = workspace.run("c\ncounter.pld\n\n\nc\ncounter.pld\n\n\ne\n");

  std::string names = crlf(
      "\nInput File: counter.pld \n"
      "Compiler Output Destination: counter.int\n");
  std::string first_run =
      names + EXECUTE_MENU + crlf("\nCompiling\n\nCommand line [" + line + "]\n") +
      "lgc (stand-in) called with: [-i] [counter.pld] [-o] [counter.int]\n" + WAIT + MENU;
  std::string second_run = names +
                           crlf(
                               "File [counter.int] already exists\n\n"
                               "Type N to specify a new file\n"
                               "     D to delete [counter.int]\n"
                               "     <CR> to cancel the command\n\n"
                               "Enter: ") +
                           WAIT + MENU;
  std::size_t first = result.err.find(first_run);
  ASSERT_NE(first, std::string::npos) << result.err;
  std::string after = result.err.substr(first + first_run.size());
  // The smaller size is taken because the subtraction is unsigned: with less output than expected
  // it would wrap, and substr would throw instead of the comparison showing what was there.
  EXPECT_EQ(after.substr(after.size() - std::min(after.size(), second_run.size())), second_run);
  EXPECT_EQ(result.status, 0);
  // One command for two runs shows that the cancelled one started nothing, and the output of the
  // first run must still be there.
  EXPECT_EQ(workspace.commands_run(), std::vector<std::string>{line});
  EXPECT_NE(workspace.read_file("counter.int").find("Input: counter.pld"), std::string::npos);
}

// Each tool takes the output of the one before it; every tool asks its
// input file through its marked input option.
TEST(DemoEndToEnd, DemoDesignGoesThroughEveryTool) {
  Workspace workspace;
  copy_demo(workspace);
  // The fourth tool has a longer script: o opens its option list, v picks an option and
  // counter.vec is its argument. That takes one empty line more than the other tools need, to
  // leave the list before the command is started.
  std::string script =
      "c\ncounter.pld\n\n\n"
      "o\ncounter.int\n\n\n"
      "j\ncounter.opt\n\n\n"
      "t\ncounter.jed\no\nv\ncounter.vec\n\n\n\n"
      "s\ncounter.tst\n\n\n"
      "e\n";

  SessionResult result = workspace.run(script);

  // The output name is the input name with the tool's own ending, and the next line of the script
  // types it as input: counter.int, counter.opt, counter.jed, counter.tst. The option added by
  // hand comes after -o. The doubled and trailing spaces belong to the exact text compared.
  EXPECT_EQ(workspace.commands_run(), (std::vector<std::string>{
                                          "lgc -i counter.pld  -o counter.int",
                                          "optimize -i counter.int  -o counter.opt",
                                          "jm -i counter.opt  -o counter.jed",
                                          "testv -i counter.jed  -o counter.tst -v counter.vec ",
                                          "sim -i counter.tst  -o counter.sim",
                                      }));
  EXPECT_NE(result.err.find(crlf("\nInput File: counter.int \n"
                                 "Optimizer Output Destination: counter.opt\n")),
            std::string::npos);
  for (const char* output :
       {"counter.int", "counter.opt", "counter.jed", "counter.tst", "counter.sim"}) {
    EXPECT_TRUE(workspace.exists(output)) << output;
  }
  EXPECT_EQ(result.status, 0);
}

}  // namespace
}  // namespace druv_test
