#include <gtest/gtest.h>

#include "druv_session.h"

namespace druv_test {
namespace {

TEST(OsShellEndToEnd, RunsEachLineBetweenItsPrompts) {
  Workspace workspace;
  SessionResult result = workspace.run("r\necho one >&2\nprintf two >&2\n\nR\n\ne\n");
  // The child's own bytes go out as it writes them; the menu follows the
  // empty line at once, without a wait.
  expect_session(result, main_menu() + PROMPT + OS_PROMPT + "one\n" + NEXT_PROMPT + "two" +
                             NEXT_PROMPT + main_menu() + PROMPT + OS_PROMPT + main_menu() + PROMPT);
  EXPECT_EQ(workspace.commands_run(), (std::vector<std::string>{"echo one >&2", "printf two >&2"}));
}

TEST(OsShellEndToEnd, EmptyFirstLineRunsNothing) {
  Workspace workspace;
  expect_session(workspace.run("r\n\n\ne\n"),
                 main_menu() + PROMPT + OS_PROMPT + main_menu() + PROMPT + PROMPT);
  EXPECT_TRUE(workspace.commands_run().empty());
}

TEST(OsShellEndToEnd, LineRunsAsTypedUpTo80CharactersWithoutANul) {
  const std::string not_run = crlf("\n=> Line not run: longer than 80 characters\n");
  const std::string nul = crlf("\n=> Line not run: it holds a NUL byte\n");
  struct Case {
    std::string line;
    std::vector<std::string> runs;
    std::string said;
  } cases[] = {
      {"   ", {"   "}, ""},
      {"\t", {"\t"}, ""},
      {"  printf '[%s]' 'a\tb  c'  >&2 ", {"  printf '[%s]' 'a\tb  c'  >&2 "}, "[a\tb  c]"},
      {": " + std::string(78, 'y'), {": " + std::string(78, 'y')}, ""},
      // Cut to 80 characters this would remove "build"; it runs not at all.
      {"rm -r build" + std::string(69, '-') + "old", {}, not_run},
      {"true " + std::string(76, 'x'), {}, not_run},
      // Stored up to the NUL this would remove "build"; first, it would read
      // as the empty line that ends R.
      {std::string("rm -r build\0-old", 17), {}, nul},
      {std::string("\0rm -r build", 12), {}, nul},
      {std::string(90, '\0'), {}, nul},
  };
  for (const Case& c : cases) {
    Workspace workspace;
    workspace.write_file("build", "kept\n");
    // The line after a long one is read as the next command, not as its rest.
    expect_session(workspace.run("r\n" + c.line + "\necho next >&2\n\ne\n"),
                   main_menu() + PROMPT + OS_PROMPT + c.said + NEXT_PROMPT + "next\n" +
                       NEXT_PROMPT + main_menu() + PROMPT,
                   c.line);
    std::vector<std::string> runs = c.runs;
    runs.push_back("echo next >&2");
    EXPECT_EQ(workspace.commands_run(), runs) << c.line;
    EXPECT_TRUE(workspace.exists("build")) << c.line;
  }
}

}  // namespace
}  // namespace druv_test
