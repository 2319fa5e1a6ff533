#include <gtest/gtest.h>

#include "druv_session.h"

namespace druv_test {
namespace {

TEST(OsShellEndToEnd, RunsEachLineBetweenItsPrompts) {
  Workspace workspace;
  SessionResult result =
      workspace.run("r\necho one >&2\nprintf two >&2\n\nR\n\ne\n");
  // The child's own bytes go out as it writes them; the menu follows the
  // empty line at once, without a wait.
  expect_session(result, main_menu() + PROMPT + OS_PROMPT + "one\n" + NEXT_PROMPT + "two" +
                             NEXT_PROMPT + main_menu() + PROMPT + OS_PROMPT + main_menu() +
                             PROMPT);
  EXPECT_EQ(workspace.commands_run(), (std::vector<std::string>{"echo one >&2", "printf two >&2"}));
}

TEST(OsShellEndToEnd, EmptyFirstLineRunsNothing) {
  Workspace workspace;
  expect_session(workspace.run("r\n\n\ne\n"),
                 main_menu() + PROMPT + OS_PROMPT + main_menu() + PROMPT + PROMPT);
  EXPECT_TRUE(workspace.commands_run().empty());
}

TEST(OsShellEndToEnd, LineRunsAsTypedUpTo80Characters) {
  std::string long_line = "true " + std::string(95, 'x');
  struct Case {
    std::string line;
    std::string runs;
    std::string child_writes;
  } cases[] = {
      {"   ", "   ", ""},
      {"\t", "\t", ""},
      {"  printf '[%s]' 'a\tb  c'  >&2 ", "  printf '[%s]' 'a\tb  c'  >&2 ", "[a\tb  c]"},
      {long_line, long_line.substr(0, 80), ""},
      {": " + std::string(78, 'y'), ": " + std::string(78, 'y'), ""},
  };
  for (const Case& c : cases) {
    Workspace workspace;
    // A line left over from a cut line would be run as the next command.
    expect_session(workspace.run("r\n" + c.line + "\n\ne\n"),
                   main_menu() + PROMPT + OS_PROMPT + c.child_writes + NEXT_PROMPT +
                       main_menu() + PROMPT,
                   c.line);
    EXPECT_EQ(workspace.commands_run(), std::vector<std::string>{c.runs}) << c.line;
  }
}

}  // namespace
}  // namespace druv_test
