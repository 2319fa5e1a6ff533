/*
 * Checks the pieces a tool's command line is made from: the table lookup by letter, the search for
 * a character, the output name derived from a source name, and the appending of options. The
 * option tests go through line_for, which loads the shared shell.options by way of fill, starts a
 * line with the program's name and gives back what append_option_args made of it. Where a size
 * limit is tested the buffer has spare bytes filled with asterisks behind it, so that a write past
 * the end shows.
 */
#include "tools/command_line.h"
#include "tools/tool_table.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/bounded_string.h"
#include "fake_platform_test.h"

namespace druv {
namespace {

using Slots = std::vector<std::pair<std::string, std::string>>;  // entry text, value

class ToolTableTest : public FakePlatformTest {
 protected:
  // Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this function, so
  // line_for then goes on with the slots filled so far. SLOTS may hold at most OPTION_SLOTS pairs.
  void fill(const Slots& slots) {
    clear_option_table(shell.options);
    int slot = 0;
    for (const auto& [entry, value] : slots) {
      ASSERT_TRUE(copy_string(shell.options.entry[slot], entry.c_str())) << entry;
      ASSERT_TRUE(copy_string(shell.options.value[slot], value.c_str())) << value;
      ++slot;
    }
  }

  // The command line that PROGRAM and the options in SLOTS give.
  std::string line_for(const std::string& program, const Slots& slots) {
    fill(slots);
    char line[COMMAND_LINE_SIZE + 8];
    std::memset(line, '*', sizeof line);
    std::strcpy(line, program.c_str());
    // The function takes an array of exactly COMMAND_LINE_SIZE, so the cast presents the front of
    // the larger buffer as one and keeps the 8 bytes behind it as a guard.
    append_option_args(reinterpret_cast<char(&)[COMMAND_LINE_SIZE]>(line), shell.options);
    for (std::size_t i = COMMAND_LINE_SIZE; i < sizeof line; ++i) {
      EXPECT_EQ(line[i], '*') << "written past command_line";
    }
    return line;
  }
};

TEST_F(ToolTableTest, FindToolKnowsTheFiveTools) {
  const ToolEntry cases[] = {
      {'c', "lgc", "\nCompiling\n\n", "int", "Compiler"},
      {'o', "optimize", "\nRunning Optimizer\n\n", "opt", "Optimizer"},
      {'j', "jm", "\nGenerating Device Map\n\n", "jed", "Device Map"},
      {'t', "testv", "\nGenerating Test Vectors\n\n", "tst", "Test Vector"},
      {'s', "sim", "\nSimulating\n\n", "sim", "Simulator"},
  };
  for (const ToolEntry& c : cases) {
    const ToolEntry* tool = find_tool(c.letter);
    ASSERT_NE(tool, nullptr) << c.letter;
    EXPECT_STREQ(tool->program, c.program);
    EXPECT_STREQ(tool->banner, c.banner);
    EXPECT_STREQ(tool->extension, c.extension);
    EXPECT_STREQ(tool->display_name, c.display_name);
  }
  // Letters match in lower case only, and a NUL or newline finds no tool.
  for (int letter : {'C', 'e', 'r', 'h', '\0', '\n'})
    EXPECT_EQ(find_tool(letter), nullptr) << letter;
  // The build makes a stand-in for each program and installs it.
  std::string programs;
  // The names are joined by single spaces in table order, so a program added, dropped or moved on
  // one side only makes the strings differ.
  for (const ToolEntry& tool : TOOLS)
    programs += std::string(programs.empty() ? "" : " ") + tool.program;
  EXPECT_EQ(programs, DRUV_TOOL_PROGRAMS) << "the tool table and CMake's DRUV_TOOL_PROGRAMS";
}

TEST_F(ToolTableTest, FindCharGivesOneBasedPositionOrMinusOne) {
  // The first match counts: "a.b.c" gives 2, not 4. The terminating NUL is not part of the text,
  // so looking for '\0' gives -1.
  struct Case {
    const char* text;
    int c;
    int expected;
  } cases[] = {
      {"", '.', -1}, {".pld", '.', 1}, {"a.b.c", '.', 2}, {"design", '.', -1}, {"design", '\0', -1},
  };
  for (const Case& c : cases) EXPECT_EQ(find_char(c.text, c.c), c.expected) << c.text;
}

TEST_F(ToolTableTest, MakeOutputNameReplacesFromTheFirstDot) {
  // The cut is made at the first dot even inside a directory name, so "sub.dir\design.pld" loses
  // all after "sub", and a leading dot leaves nothing before ".int". Only the part kept counts
  // towards the length: 76 characters and ".int" make 80, which fits, though the source with
  // ".pld" is just as long.
  struct Case {
    std::string source;
    std::string expected;
  } cases[] = {
      {"design.pld", "design.int"},
      {"design", "design.int"},
      {"design.", "design.int"},
      {"a.b.c", "a.int"},
      {"sub.dir\\design.pld", "sub.int"},
      {"..\\design", ".int"},
      {std::string(76, 'a'), std::string(76, 'a') + ".int"},
      {std::string(76, 'a') + ".pld", std::string(76, 'a') + ".int"},
  };
  for (const Case& c : cases) {
    char destination[FILE_NAME_SIZE] = "old";
    EXPECT_TRUE(make_output_name(destination, c.source.c_str(), "int")) << c.source;
    EXPECT_EQ(std::string(destination), c.expected);
  }
}

TEST_F(ToolTableTest, MakeOutputNameFailsWithEmptyDestinationWhenTooLong) {
  // The shortest failing name has 77 characters, 81 with ".int". In the last source the dot is cut
  // off, but the 79 characters before it are still too many.
  for (const std::string& source :
       {std::string(77, 'a'), std::string(80, 'a'), std::string(79, 'a') + "."}) {
    char destination[FILE_NAME_SIZE + 4];
    std::memset(destination, '*', sizeof destination);
    EXPECT_FALSE(make_output_name(reinterpret_cast<char(&)[FILE_NAME_SIZE]>(destination),
                                  source.c_str(), "int"))
        << source.size();
    EXPECT_EQ(destination[0], '\0');
    for (std::size_t i = FILE_NAME_SIZE; i < sizeof destination; ++i)
      EXPECT_EQ(destination[i], '*');
  }
}

TEST_F(ToolTableTest, AppendOptionArgsTakesChosenOptionsInTableOrder) {
  // A value is appended as " -i " and the value itself, so a value ending in a space leaves two
  // before the next switch. A flag is a value starting with "#" on an entry with a 0 count, plain
  // or marked with "-", and gives the switch and two spaces; with another count it gives nothing.
  struct Case {
    const char* name;
    Slots slots;
    std::string expected;
  } cases[] = {
      {"four slots",
       {{"i -1 input file", "design.pld "},
        {"o 1 output file", "design.int"},
        {"l 0 listing", "#"},
        {"x 1 extra", ""}},
       "lgc -i design.pld  -o design.int -l  "},
      {"# without a 0 count", {{"x 1 extra", "#"}, {"y -1 marked", "#"}, {"k", "#"}}, "lgc"},
      {"# with a marked 0 count", {{"k -0 keep", "#"}}, "lgc -k  "},
      {"0 at position 3 of an unmarked entry", {{"k 10 odd", "#"}}, "lgc -k  "},
      {"# is never passed as a value", {{"x 1 extra", "#abc"}, {"y 0 flag", "#abc"}}, "lgc -y  "},
      {"empty value", {{"x 0 flag", ""}, {"y 2 pair", ""}}, "lgc"},
      {"empty entry text ends the list",
       {{"a 1 first", "A "}, {"", "lost "}, {"b 1 second", "B "}},
       "lgc -a A "},
  };
  for (const Case& c : cases) EXPECT_EQ(line_for("lgc", c.slots), c.expected) << c.name;
}

// Twenty flags of 5 characters after "sim" make 103, well inside the line, so a missing switch
// here could not be blamed on its length.
TEST_F(ToolTableTest, AppendOptionArgsConsidersAllTwentySlots) {
  Slots slots;
  std::string expected = "sim";
  for (int slot = 0; slot < OPTION_SLOTS; ++slot) {
    char key = static_cast<char>('a' + slot);
    slots.push_back({std::string(1, key) + " 0 flag", "#"});
    expected += std::string(" -") + key + "  ";
  }
  EXPECT_EQ(line_for("sim", slots), expected);
}

TEST_F(ToolTableTest, SwitchThatDoesNotFitWholeIsLeftOff) {
  // "lgc" and three switches of 82 characters make 249.
  const std::string long_value(78, 'v');
  Slots three = {{"a 1 a", long_value}, {"b 1 b", long_value}, {"c 1 c", long_value}};
  std::string start = "lgc -a " + long_value + " -b " + long_value + " -c " + long_value;
  ASSERT_EQ(start.size(), 249u);

  // The e flag needs 5 characters and would make 260, so it is dropped once the line is full.
  Slots exact = three;
  exact.push_back({"d 1 d", "dd"});  // 6 more: exactly 255
  exact.push_back({"e 0 e", "#"});
  EXPECT_EQ(line_for("lgc", exact), start + " -d dd");

  // One switch that does not fit does not end the list: d is passed over whole, and e brings the
  // line to 254.
  Slots over = three;
  over.push_back({"d 1 d", "ddd"});  // would make 256
  over.push_back({"e 0 e", "#"});    // 5 more still fit
  EXPECT_EQ(line_for("lgc", over), start + " -e  ");

  // Each switch needs 82 characters, so from the fourth on every one would reach 331 and is left
  // off.
  Slots full;
  for (int slot = 0; slot < OPTION_SLOTS; ++slot) {
    full.push_back({std::string(1, static_cast<char>('a' + slot)) + " 1 x", long_value});
  }
  EXPECT_EQ(line_for("lgc", full), start);
}

}  // namespace
}  // namespace druv
