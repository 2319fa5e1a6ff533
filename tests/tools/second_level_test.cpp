/*
 * Drives the dialog steps around a tool run (choosing names, showing them, settling a conflict
 * with an existing output file) against a faked platform. Each test scripts the keyboard with
 * give_input, puts files, names and option entries in place, makes the call, then checks what was
 * shown, how much input was read and what became of the files. The calls work on the shared shell
 * and fake state, so a test that loops over cases sets up what matters again for each case.
 */
#include "tools/second_level.h"

#include <cstring>
#include <functional>
#include <string>

#include "base/bounded_string.h"
#include "fake_platform_test.h"
#include "tools/tool_command.h"
#include "tools/command_line.h"
#include "tools/tool_table.h"

namespace druv {
namespace {

class SecondLevelTest : public FakePlatformTest {
 protected:
  void add_entry(int slot, const char* entry, const char* value = "") {
    copy_string(shell.options.entry[slot], entry);
    copy_string(shell.options.value[slot], value);
  }

  // The sizes are compared first: for a text shorter than end the subtraction would wrap round to
  // a huge position, which std::string::compare rejects.
  bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
  }
};

TEST_F(SecondLevelTest, UnknownToolLetterEndsWithStatusOne) {
  struct Case {
    const char* routine;
    std::function<void()> call;
    std::string output;
  } cases[] = {
      {"menu_2_level", [] { menu_2_level('z', shell.input_name, shell.output_name); },
       "MENU_2_LEVEL Error"},
      {"show_filenames", [] { show_filenames('z', "design.pld", "design.int"); },
       "\r\nInput File: design.pld\r\nProgram Error in SHOW FILENAMES"},
      {"execute_command", [] { execute_command('z'); },
       "\r\nProgram Error in EXECUTE COMMAND Call"},
  };
  for (const Case& c : cases) {
    // Answers are waiting, so the 0 characters consumed below show that the letter is turned down
    // before anything is asked. COMSPEC is set so that a missing interpreter cannot be what stops
    // execute_command.
    give_input("\n\n\n");
    fake->environment["COMSPEC"] = "/bin/command";
    copy_string(shell.input_name, "design.pld");
    EXPECT_EQ(run_until_exit(c.call), 1) << c.routine;
    EXPECT_EQ(fake->output, c.output) << c.routine;
    EXPECT_TRUE(fake->executed.empty()) << c.routine;
    EXPECT_EQ(fake->input_consumed(), 0u) << c.routine;
  }
}

TEST_F(SecondLevelTest, DeleteThatFailsLeavesTheFileAndEndsTheRun) {
  fake->files["design.int"] = "old";
  // Only "d\n" is read, which is the count of 2 below: the failed delete ends the dialog and the x
  // line stays unread.
  give_input("d\nx\n");
  fake->undeletable.insert("design.int");
  copy_string(shell.output_name, "design.int");
  EXPECT_FALSE(check_output_conflict('c', "design.pld", shell.output_name));
  EXPECT_TRUE(ends_with(fake->output, "Enter: Could not delete [design.int]")) << fake->output;
  EXPECT_EQ(fake->files["design.int"], "old");
  EXPECT_TRUE(fake->deleted.empty());
  EXPECT_EQ(fake->input_consumed(), 2u);
}

// D refuses to delete the run's own input, named alike or by another name
// of the same file, and shows the dialog again; a file that is not the
// input is deleted.
TEST_F(SecondLevelTest, DeleteKeepsTheInputAndAsksAgain) {
  struct Case {
    const char* input;
    const char* output;
    const char* link_of_output;  // the file the output is another name of
    bool deleted;
  } cases[] = {
      {"x.opt", "x.opt", nullptr, false},
      {"y.int", "y.opt", "y.int", false},
      {"z.int", "z.opt", nullptr, true},
  };
  for (const Case& c : cases) {
    // For x.opt both pairs have the same key, so the map holds a single file, which must still be
    // there afterwards.
    fake->files = {{c.input, "design"}, {c.output, "design"}};
    fake->links.clear();
    if (c.link_of_output != nullptr) fake->links[c.output] = c.link_of_output;
    // After a refused d the empty line answers the repeated dialog and the call gives false; for
    // z.opt the delete succeeds and the call gives true.
    give_input("d\n\n");
    copy_string(shell.output_name, c.output);
    std::string refused =
        "\r\n=> [" + std::string(c.output) + "] is the input file; not deleted\r\n";
    EXPECT_EQ(check_output_conflict('o', c.input, shell.output_name), c.deleted) << c.output;
    EXPECT_EQ(fake->output.find(refused) != std::string::npos, !c.deleted) << fake->output;
    EXPECT_EQ(fake->deleted.size(), c.deleted ? 1u : 0u) << c.output;
    EXPECT_EQ(fake->files.count(c.input), 1u) << c.output;
  }
}

// A new name typed after N must fit the `o` value (79 characters) when
// there is an `o` entry; output_name itself holds 80.
TEST_F(SecondLevelTest, NewOutputNameMustFitTheOutputEntry) {
  struct Case {
    std::size_t length;
    bool has_output_entry;
    int result;
  } cases[] = {
      {79, true, 1},
      {80, true, 0},
      {80, false, 1},
  };
  for (const Case& c : cases) {
    // An `o` entry or value left by the case before would change the limit that applies to this
    // one.
    reset_shell_state();
    fake->files["design.int"] = "old";
    std::string name(c.length, 'n');
    give_input("n\n" + name + "\n");
    if (c.has_output_entry) add_entry(0, "o 1 output file", "design.int");
    copy_string(shell.output_name, "design.int");

    EXPECT_EQ(check_output_conflict('c', "design.pld", shell.output_name), c.result) << c.length;
    EXPECT_EQ(fake->files["design.int"], "old");
    EXPECT_TRUE(fake->deleted.empty());
    bool refused =
        ends_with(fake->output, "Specify new destination filename: \r\nOutput file name too long");
    EXPECT_EQ(refused, c.result == 0) << fake->output;
    if (c.has_output_entry) {
      // A refused name must leave the entry as it was, so the value is still design.int; an
      // accepted one is copied into it whole.
      EXPECT_EQ(std::string(shell.options.value[0]), c.result ? name : "design.int");
    }
  }
}

// An input name without "." gets four characters more; the result must fit
// output_name (80) and, when there is an `o` entry, its value (79).
TEST_F(SecondLevelTest, DerivedOutputNameMustFitBeforeTheRunGoesOn) {
  // With ".int" added, 75 characters become 79 and fit both places; 76 become 80, too long for the
  // entry's value but not for output_name; 77 become 81 and fit neither.
  struct Case {
    std::size_t length;
    bool has_output_entry;
    bool refused;
  } cases[] = {
      {75, true, false}, {76, true, true}, {76, false, false}, {77, false, true}, {80, true, true},
  };
  for (const Case& c : cases) {
    reset_shell_state();
    std::string input(c.length, 'a');
    fake->files[input] = "design";
    // The derived name already exists, so an accepted name leads to the conflict dialog, where the
    // first empty line is read and ends the matter with nothing deleted or run. A refused name
    // stops earlier, with no input read.
    fake->files[input + ".int"] = "old";
    give_input("\n\n");
    if (c.has_output_entry) add_entry(0, "o 1 output file", "");
    copy_string(shell.input_name, input.c_str());

    menu_2_level('c', shell.input_name, shell.output_name);
    EXPECT_EQ(fake->output == "\r\nOutput file name too long", c.refused)
        << c.length << fake->output;
    EXPECT_EQ(fake->input_consumed(), c.refused ? 0u : 1u) << c.length;
    EXPECT_TRUE(fake->deleted.empty());
    EXPECT_TRUE(fake->executed.empty());
    if (c.has_output_entry && !c.refused) {
      EXPECT_EQ(std::string(shell.options.value[0]), input + ".int");
    }
  }
}

}  // namespace
}  // namespace druv
