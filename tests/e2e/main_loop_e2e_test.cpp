/*
 * Feeds scripted keystrokes to druv and compares the exact text it writes to standard error, its
 * standard output and its exit status. Expected screens are built by joining the main menu, the
 * prompts and the wait text in the order a session shows them, so a missing or repeated menu or
 * prompt fails the comparison. A script is consumed line by line, and which prompt a line answers
 * depends on the lines before it. Where a shell command could have run, the workspace's record of
 * commands is checked as well.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "druv_session.h"

namespace druv_test {
namespace {

// The text has no line end of its own, because the wait text follows directly after it.
std::string unknown(const std::string& key) { return crlf("\n=> Unknown command [" + key + "]"); }

TEST(MainLoopEndToEnd, UnknownKeyThenEmptyLineThenExit) {
  Workspace workspace;
  SessionResult result = workspace.run("x\n\ne\n");
  // The x is reported, the empty line answers the wait, the menu is drawn again, and e ends the
  // session at the second prompt.
  EXPECT_EQ(result.err,
            main_menu() + PROMPT + crlf("\n=> Unknown command [x]") + WAIT + main_menu() + PROMPT);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.status, 0);
}

TEST(MainLoopEndToEnd, EndOfInputAtCommandPrompt) {
  Workspace workspace;
  SessionResult result = workspace.run("");
  // End of input adds a line end after the prompt. Leaving with e adds none, so the two endings
  // can be told apart.
  EXPECT_EQ(result.err, main_menu() + PROMPT + "\r\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_FALSE(result.timed_out);
}

TEST(MainLoopEndToEnd, EndOfInputAtAnyPromptEndsWithStatusZero) {
  // The byte 0x1A counts as end of input, so the e after it is not obeyed. Its literal is split
  // because "\x1ae" would be read as one longer hex escape. A last line without a newline still
  // counts: x alone is reported as unknown, and "any" answers the wait.
  struct Case {
    std::string script;
    std::string expected;
  } cases[] = {
      {"\x1a"
       "e\n",
       main_menu() + PROMPT + "\r\n"},
      {"x\n", main_menu() + PROMPT + unknown("x") + WAIT + "\r\n"},
      {"x", main_menu() + PROMPT + unknown("x") + WAIT + "\r\n"},
      {"x\n\x1a\n", main_menu() + PROMPT + unknown("x") + WAIT + "\r\n"},
      {"x\nany", main_menu() + PROMPT + unknown("x") + WAIT + main_menu() + PROMPT + "\r\n"},
      {"\n\n", main_menu() + PROMPT + PROMPT + PROMPT + "\r\n"},
      {"r\n", main_menu() + PROMPT + OS_PROMPT + "\r\n"},
  };
  Workspace workspace;
  for (const Case& c : cases) {
    expect_session(workspace.run(c.script, InputKind::kPipe, 5), c.expected, c.script);
  }
}

TEST(MainLoopEndToEnd, EmptyLineShowsNoMenuAndDoesNotWait) {
  Workspace workspace;
  expect_session(workspace.run("\n\ne\n"), main_menu() + PROMPT + PROMPT + PROMPT);
}

TEST(MainLoopEndToEnd, UnknownKeyIsShownAsTypedThenWaits) {
  // Only the first character of a line selects, folded to lower case: "X-ray" shows x. Leading
  // blanks are not skipped, so " e" is an unknown space and not an exit. The NUL entry is built by
  // length because a literal would end at it.
  struct Case {
    std::string line;
    std::string shown;
  } cases[] = {
      {"x", "x"},    {"X-ray", "x"},   {" e", " "},
      {"\te", "\t"}, {"\xe9", "\xe9"}, {"\xff", "\xff"},
      {"?", "?"},    {"1", "1"},       {std::string(1, '\0'), std::string(1, '\0')},
  };
  Workspace workspace;
  for (const Case& c : cases) {
    // The line at the wait is dropped whatever it holds.
    expect_session(workspace.run(c.line + "\nexit\ne\n"),
                   main_menu() + PROMPT + unknown(c.shown) + WAIT + main_menu() + PROMPT, c.line);
  }
  EXPECT_TRUE(workspace.commands_run().empty());
}

TEST(MainLoopEndToEnd, ExitEndsAtOnceWhateverFollows) {
  Workspace workspace;
  for (std::string line : {"e", "E", "exit", "Exit", "EXIT now", "e\r"}) {
    // The lines after the exit would open the system prompt and run echo if they were read.
    expect_session(workspace.run(line + "\nr\necho ran >&2\n\n"), main_menu() + PROMPT, line);
  }
  expect_session(workspace.run("e"), main_menu() + PROMPT, "no newline");
  EXPECT_TRUE(workspace.commands_run().empty());
}

TEST(MainLoopEndToEnd, UpperAndLowerCaseSelectTheSameCommand) {
  // shows is the start of what follows the first prompt. It is empty for Help, where only the
  // equality of both runs and the status are checked.
  struct Case {
    std::string upper, lower, shows;
  } cases[] = {
      {"Compile", "c", crlf("\nSpecify File: ") + WAIT},
      {"C", "c", crlf("\nSpecify File: ") + WAIT},
      {"Run", "r", OS_PROMPT},
      {"Help", "h", ""},
      {"S", "s", crlf("\nSpecify File: ") + WAIT},
  };
  Workspace workspace;
  for (const Case& c : cases) {
    // Empty answers end each command; the last empty line reaches the main prompt.
    std::string rest = "\n\n\n\n\ne\n";
    SessionResult upper = workspace.run(c.upper + rest);
    SessionResult lower = workspace.run(c.lower + rest);
    EXPECT_EQ(upper.err, lower.err) << c.upper;
    EXPECT_EQ(upper.status, 0) << c.upper;
    EXPECT_EQ(upper.err.compare(0, (main_menu() + PROMPT + c.shows).size(),
                                main_menu() + PROMPT + c.shows),
              0)
        << c.upper << "\n"
        << upper.err;
  }
}

TEST(MainLoopEndToEnd, CrLfLineEndsActLikeLineFeeds) {
  SKIP_ON_WINDOWS("runs a POSIX shell command");
  std::string script = "x\nabc\n\nr\necho hi >&2\n\nexit\n";
  std::string dos_script;
  // Turns each line feed into CR LF and leaves the other characters alone.
  for (char c : script) dos_script += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // Separate workspaces keep the commands recorded below to those of the CR LF session.
  Workspace unix_workspace;
  Workspace dos_workspace;
  SessionResult unix_result = unix_workspace.run(script);
  expect_session(dos_workspace.run(dos_script), unix_result.err);
  // Here abc answers the wait, the empty line only repeats the prompt, and the last empty line
  // leaves the system prompt. The hi ends in a bare line feed because echo writes it.
  EXPECT_EQ(unix_result.err, main_menu() + PROMPT + unknown("x") + WAIT + main_menu() + PROMPT +
                                 PROMPT + OS_PROMPT + "hi\n" + "System (<CR> to return)> " +
                                 main_menu() + PROMPT);
  // A carriage return left on the line would show up at the end of this command.
  EXPECT_EQ(dos_workspace.commands_run(), std::vector<std::string>{"echo hi >&2"});
}

// Lines as druv writes them to standard output: CR LF on Windows.
std::string output_lines(const std::string& text) {
#ifdef _WIN32
  return crlf(text);
#else
  return text;
#endif
}

TEST(MainLoopEndToEnd, HelpOrVersionAloneAnswersOnStandardOutputAndEnds) {
  Workspace workspace;
  workspace.arguments = {"--version"};
  // An empty standard error below shows that the menu never started, though a command was waiting
  // on input.
  SessionResult version = workspace.run("e\n");
  EXPECT_EQ(version.out, output_lines("druv " DRUV_VERSION "\n"));
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(version.status, 0);

  workspace.arguments = {"--help"};
  SessionResult help = workspace.run("e\n");
  EXPECT_EQ(help.out.rfind(output_lines("Usage: druv\n"), 0), 0u) << help.out;
  for (const char* named : {"standard input", "standard error", "COMSPEC", "DRUV_NO_EDIT",
                            "XDG_STATE_HOME", "$druvopt.txt", "$druvhlp.txt", "man druv"}) {
    EXPECT_NE(help.out.find(named), std::string::npos) << named;
  }
#ifndef _WIN32
  // The launchers, each on a line of its own where they are installed.
  for (const char* launcher : {"/run-demo.sh\n", "/examples/open-flow/run.sh\n"}) {
    std::string line = std::string("  ") + DRUV_DATA_DIR + launcher;
    EXPECT_NE(help.out.find(line), std::string::npos) << line;
  }
#endif
  std::istringstream lines(help.out);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LT(line.size(), 80u) << line;
  }
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.status, 0);
}

TEST(MainLoopEndToEnd, OtherArgumentsAreIgnored) {
  Workspace workspace;
  std::string script = "x\n\nr\n\ne\n";
  SessionResult plain = workspace.run(script);
  EXPECT_EQ(plain.err, main_menu() + PROMPT + unknown("x") + WAIT + main_menu() + PROMPT +
                           OS_PROMPT + main_menu() + PROMPT);
  // The two options count only when alone and spelled exactly: "--help" with a second argument,
  // "--HELP" and "--versions" all start the normal session.
  const std::vector<std::string> cases[] = {
      {"foo"},         {"e", "-h", "--version", "$druvopt.txt", ""},
      {"--help", "x"}, {"--version", "--help"},
      {"-h"},          {"-V"},
      {"--HELP"},      {"--versions"},
      {"help"},        {"--"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    workspace.arguments = arguments;
    expect_session(workspace.run(script), plain.err, arguments[0]);
  }
}

TEST(MainLoopEndToEnd, NoScreenControlWhenStandardErrorIsAFile) {
  Workspace workspace;
  SessionResult result = workspace.run("c\n\n\n\ne\n");
  // Terminal control sequences begin with ESC, so its absence rules them out.
  EXPECT_EQ(result.err.find('\x1b'), std::string::npos);
}

// Every platform ends DRUV alike when standard input fails, in its own words.
TEST(MainLoopEndToEnd, UnreadableInputEndsWithTheReasonAndStatus2) {
  Workspace workspace;
  SessionResult result = workspace.run("", InputKind::kUnreadable);
  // Only this fixed beginning is compared, as the reason after it differs between platforms.
  const std::string said = MENU + "\r\n=> Cannot read standard input: ";
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err.compare(0, said.size(), said), 0) << result.err;
  // The 2 is the closing CR LF, so the size must exceed it by at least one character of reason.
  EXPECT_GT(result.err.size(), said.size() + 2) << "a reason is given";
  EXPECT_EQ(result.err.substr(result.err.size() - 2), "\r\n");
}

}  // namespace
}  // namespace druv_test
