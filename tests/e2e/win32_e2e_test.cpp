// DRUV on Windows with Windows' own command interpreter behind the
// recording one: DRUV's bytes are compared, not cmd.exe's wording.
#include <gtest/gtest.h>

#include "druv_session.h"

namespace druv_test {
namespace {

// Runs whole DRUV sessions from scripted keystrokes and checks what reaches the error stream,
// which commands the interpreter recorded and which files are left behind. Each test builds its
// own Workspace, and its files and environment must be set before run, since the session works
// from them.
TEST(Win32EndToEnd, OsCommandsRunThroughCmd) {
  Workspace workspace;
  SessionResult result = workspace.run("r\ndir /b\necho made> made.txt\n\ne\n");
  // The second NEXT_PROMPT follows the echo command; the blank line answers it and brings the main
  // menu back, where e ends the session.
  EXPECT_EQ(result.err,
            main_menu() + PROMPT + OS_PROMPT + NEXT_PROMPT + NEXT_PROMPT + main_menu() + PROMPT);
  EXPECT_EQ(workspace.commands_run(), (std::vector<std::string>{"dir /b", "echo made> made.txt"}));
  EXPECT_TRUE(workspace.exists("made.txt"));
  EXPECT_EQ(result.status, 0);
}

TEST(Win32EndToEnd, ComSpecSpelledAsWindowsDoesIsFound) {
  Workspace workspace;
  std::string interpreter = workspace.environment["COMSPEC"];
  // Windows ignores case in variable names, so the old spelling has to go or the session could
  // find the interpreter through it.
  workspace.environment.erase("COMSPEC");
  workspace.environment["ComSpec"] = interpreter;
  SessionResult result = workspace.run("r\necho found> found.txt\n\ne\n");
  EXPECT_EQ(workspace.commands_run(), std::vector<std::string>{"echo found> found.txt"});
  EXPECT_TRUE(workspace.exists("found.txt"));
  EXPECT_EQ(result.status, 0);
}

TEST(Win32EndToEnd, ToolRunFindsTheStandInOnPath) {
  Workspace workspace;
  workspace.write_file("design.pld", "design\n");
  workspace.write_file("$druvopt.txt", "#c\n-i -1 input file.\n=Design!\n-o 1 output file.\n~\n");
  SessionResult result = workspace.run("c\ndesign.pld\n\n\ne\n");
  // DRUV's line keeps two blanks after design.pld, yet the tool gets four separate arguments.
  EXPECT_NE(result.err.find(crlf("Command line [lgc -i design.pld  -o design.int]\n") +
                            "lgc (stand-in) called with: [-i] [design.pld] [-o] [design.int]\n"),
            std::string::npos)
      << result.err;
  EXPECT_TRUE(workspace.exists("design.int"));
}

// A tool whose command ends with a non-zero exit code, and an interpreter
// that cannot be started: each says so, as on POSIX.
TEST(Win32EndToEnd, FailedAndRefusedToolRunsSayWhy) {
  Workspace workspace;
  workspace.write_file("design.pld", "design\n");
  // With /b only the batch file ends, handing 3 back as its exit code.
  workspace.write_file("lgc.bat", "@exit /b 3\r\n");
  SessionResult failed = workspace.run("c\ndesign.pld\n\n\ne\n");
  EXPECT_NE(
      failed.err.find(crlf("Command line [lgc]\n\n=> Command failed: exit status 3\n") + WAIT),
      std::string::npos)
      << failed.err;

  std::string missing = workspace.file_path("no-such-interpreter.exe");
  workspace.environment["COMSPEC"] = missing;
  SessionResult refused = workspace.run("c\ndesign.pld\n\n\ne\n");
  // Error 2 is Windows' code for a file that is not found.
  EXPECT_NE(refused.err.find(crlf("Command line [lgc]\n\n=> Command not run: cannot start " +
                                  missing + " (error 2)\n") +
                             WAIT),
            std::string::npos)
      << refused.err;
}

}  // namespace
}  // namespace druv_test
