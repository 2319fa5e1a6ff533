/*
 * Checks how a line typed at R, or built for a tool, reaches the interpreter that COMSPEC names,
 * and what the user sees afterwards. A test builds a Workspace, changes its files or environment
 * first, then runs a script of input lines through it. os_session builds the transcript expected
 * for R, which expect_session compares with the result. Where the recording interpreter is in use,
 * commands_run tells which lines got through.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "druv_session.h"

namespace druv_test {
namespace {

// The transcript of R, then LINES one per prompt, then an empty line and E,
// with CHILD_WRITES[i] written by the I-th command.
std::string os_session(const std::vector<std::string>& child_writes) {
  // One element is needed for each command typed, even a silent one: {"", "one\n"} gives the OS
  // prompt, the next prompt, "one" and the next prompt again before the menu.
  std::string text = main_menu() + PROMPT + OS_PROMPT;
  for (const std::string& written : child_writes) text += written + NEXT_PROMPT;
  return text + main_menu() + PROMPT;
}

TEST(RunnerEndToEnd, FailingCommandsGiveTheNextPromptWithoutAMessage) {
  Workspace workspace;
  // The three empty strings leave no room for a message after an exit status, a false result or a
  // death by signal.
  expect_session(workspace.run("r\nexit 3\nfalse\nkill -TERM $$\n\ne\n"), os_session({"", "", ""}));
  EXPECT_EQ(workspace.commands_run().size(), 3u);
}

// A line the interpreter never got says why, at R and in a tool run alike.
TEST(RunnerEndToEnd, UnusableComspecRunsNothingAndSaysWhy) {
  Workspace workspace;
  std::string recorder = workspace.recording_interpreter();
  // The script itself is sound, so its missing execute permission is what stops it from starting.
  workspace.write_file("plain", "#!/bin/sh\necho plain >&2\n");
  ::chmod(workspace.file_path("plain").c_str(), 0644);
  workspace.write_file("design.pld", "design\n");
  const std::string unset = "\n=> Command not run: COMSPEC is not set\n";
  // VALUE is repeated as it was set, so an empty COMSPEC leaves two blanks before "(error 2)".
  auto cannot_start = [](const std::string& value, int code) {
    return "\n=> Command not run: cannot start " + value + " (error " + std::to_string(code) +
           ")\n";
  };
  struct Case {
    std::map<std::string, std::string> variables;
    std::string message;
  } cases[] = {
      {{}, unset},
      {{{"comspec", recorder}}, unset},
      {{{"COMSPECX", recorder}}, unset},
      {{{"COMSPE", recorder}}, unset},
      {{{"COMSPEC", workspace.file_path("missing")}},
       cannot_start(workspace.file_path("missing"), 2)},
      {{{"COMSPEC", workspace.path()}}, cannot_start(workspace.path(), 5)},
      {{{"COMSPEC", workspace.file_path("plain")}}, cannot_start(workspace.file_path("plain"), 5)},
      {{{"COMSPEC", ""}}, cannot_start("", 2)},
  };
  for (const Case& c : cases) {
    // COMSPEC goes first, so the rows with a name that only resembles it run without the real
    // variable.
    workspace.environment.erase("COMSPEC");
    for (const auto& [name, value] : c.variables) workspace.environment[name] = value;
    std::string what = c.variables.empty()
                           ? "unset"
                           : c.variables.begin()->first + "=" + c.variables.begin()->second;
    std::string said = crlf(c.message);
    expect_session(workspace.run("r\necho ran >&2\necho again >&2\n\ne\n"),
                   os_session({said, said}), what);

    // The same failure in a tool run comes after the banner and the echoed line; only this tail is
    // compared.
    SessionResult tool_run = workspace.run("c\ndesign.pld\n\n\ne\n");
    std::string end = crlf("\nCompiling\n\nCommand line [lgc]\n") + said + WAIT + MENU;
    // Stops the test before the subtraction below could wrap around on a shorter transcript.
    ASSERT_GE(tool_run.err.size(), end.size()) << what;
    EXPECT_EQ(tool_run.err.substr(tool_run.err.size() - end.size()), end) << what;
    // Takes this row's variables out again, or a name such as COMSPECX would still be set in the
    // next row.
    for (const auto& variable : c.variables) workspace.environment.erase(variable.first);
  }
  EXPECT_TRUE(workspace.commands_run().empty());
}

TEST(RunnerEndToEnd, InterpreterGetsSwitchAndLineAsItsTwoArguments) {
  Workspace workspace;
  std::string interpreter = workspace.file_path("show-arguments");
  // Prints the argument count, its own path and both arguments between bars, so a line split at
  // its blanks or stripped of quotes would show up as a different count or text.
  workspace.write_file("show-arguments",
                       "#!/bin/sh\nprintf '%s|%s|%s|%s\\n' \"$#\" \"$0\" \"$1\" \"$2\" >&2\n");
  ::chmod(interpreter.c_str(), 0755);
  workspace.environment["COMSPEC"] = interpreter;
  expect_session(workspace.run("r\ndir /w\n  a  'b' \"c\"\t;\n\ne\n"),
                 os_session({"2|" + interpreter + "|/C|dir /w\n",
                             "2|" + interpreter + "|/C|  a  'b' \"c\"\t;\n"}));
}

TEST(RunnerEndToEnd, ChildSharesTheStreamsAndGetsACopyOfTheEnvironment) {
  Workspace workspace;
  workspace.environment["DRUV_TEST_VALUE"] = "from druv";
  // The export changes the second child's own copy, so the third still prints the first value. The
  // last command writes to standard output, hence its empty entry in the transcript.
  SessionResult result = workspace.run(
      "r\necho \"[$DRUV_TEST_VALUE]\" >&2\nexport DRUV_TEST_VALUE=changed\n"
      "echo \"[$DRUV_TEST_VALUE]\" >&2\necho to-stdout\n\ne\n");
  EXPECT_EQ(result.err, os_session({"[from druv]\n", "", "[from druv]\n", ""}));
  EXPECT_EQ(result.out, "to-stdout\n");
  EXPECT_EQ(result.status, 0);
}

TEST(RunnerEndToEnd, ShippedInterpreterRunsTheLine) {
  Workspace workspace;
  workspace.environment["COMSPEC"] = std::string(DRUV_STANDIN_DIR) + "/druv-command";
  expect_session(workspace.run("r\necho \"hi  there\" >&2\n\ne\n"), os_session({"hi  there\n"}));
}

TEST(RunnerEndToEnd, CommandReadsTheLineAfterItsOwn) {
  // The child can read "typed line" only if DRUV has consumed no input beyond the command's own
  // line. head may read a whole block and can give the rest back only on a seekable file, so it
  // has no pipe row.
  struct Case {
    InputKind input;
    std::string command;
    std::string child_writes;
  } cases[] = {
      {InputKind::kFile, "read x; echo \"got [$x]\" >&2", "got [typed line]\n"},
      {InputKind::kPipe, "read x; echo \"got [$x]\" >&2", "got [typed line]\n"},
      {InputKind::kFile, "head -n 1 >&2", "typed line\n"},
  };
  for (const Case& c : cases) {
    Workspace workspace;
    expect_session(
        workspace.run("r\n" + c.command + "\ntyped line\necho after >&2\n\ne\n", c.input),
        os_session({c.child_writes, "after\n"}), c.command);
    EXPECT_EQ(workspace.commands_run(), (std::vector<std::string>{c.command, "echo after >&2"}));
  }
}

TEST(RunnerEndToEnd, BreakKeyStopsTheChildAndTheMenuGoesOn) {
  // The break key signals the whole foreground process group: DRUV and
  // the child alike.  The child would sleep past the time limit.
  for (std::string signal : {"INT", "QUIT"}) {
    Workspace workspace;
    // The ulimit keeps QUIT from leaving a core file, and the echo would appear in the transcript
    // if the shell outlived the signal.
    std::string command = "ulimit -c 0; kill -" + signal + " 0; sleep 5; echo not-reached >&2";
    expect_session(workspace.run("r\n" + command + "\necho after >&2\n\ne\n", InputKind::kPipe, 4),
                   os_session({"", "after\n"}), signal);
  }
}

}  // namespace
}  // namespace druv_test
