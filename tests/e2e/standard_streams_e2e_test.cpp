// DRUV's standard streams when they are not what a script expects: closed
// at start, non-blocking, unreadable, or a pipe nobody reads any more.
// POSIX only: the cases are built with /bin/sh redirections.
#include <gtest/gtest.h>

#include <string>

#include "druv_session.h"

namespace druv_test {
namespace {

const std::string INTERPRETER = std::string(DRUV_STANDIN_DIR) + "/druv-command";

// Runs the sh command LINE in WORKSPACE, where "$DRUV" names the built druv
// and COMSPEC the stand-in interpreter, for 20 s at most; its exit status.
int run_druv_line(const Workspace& workspace, const std::string& line) {
  return run_shell(workspace, "DRUV='" + std::string(DRUV_BINARY) + "' COMSPEC='" + INTERPRETER +
                                  "' timeout 20 /bin/sh -c '" + line + "'")
      .status;
}

TEST(StandardStreamsEndToEnd, ChildLeavingInputNonBlockingLosesNoLine) {
  Workspace workspace;
  // The child makes the pipe non-blocking; the next line arrives later.
  workspace.write_file("feed",
                       "printf 'r\\n'\n"
                       "echo \"perl -MFcntl -e 'fcntl(STDIN, F_SETFL, O_NONBLOCK)'\"\n"
                       "sleep 1\n"
                       "printf 'touch after\\n\\ne\\n'\n");
  EXPECT_EQ(run_druv_line(workspace, "sh feed | \"$DRUV\" 2>err; echo $? >status"), 0);
  EXPECT_TRUE(workspace.exists("after")) << workspace.read_file("err");
  EXPECT_EQ(workspace.read_file("status"), "0\n");
}

// The flag is not handed on either: the next child blocks for its line.
TEST(StandardStreamsEndToEnd, NextChildReadsWithTheFlagsDruvFound) {
  Workspace workspace;
  workspace.write_file("feed",
                       "printf 'r\\n'\n"
                       "echo \"perl -MFcntl -e 'fcntl(STDIN, F_SETFL, O_NONBLOCK)'\"\n"
                       "echo 'head -n 1 >got'\n"
                       "sleep 1\n"
                       "printf 'payload\\n'\n"
                       "sleep 1\n"
                       "printf '\\ne\\n'\n");
  EXPECT_EQ(run_druv_line(workspace, "sh feed | \"$DRUV\" 2>err; echo $? >status"), 0);
  EXPECT_EQ(workspace.read_file("got"), "payload\n") << workspace.read_file("err");
  EXPECT_EQ(workspace.read_file("err").find("payload"), std::string::npos);
  EXPECT_EQ(workspace.read_file("status"), "0\n");
}

// A parent may hand SIGCHLD on ignored (dash never does; perl can); the
// tool's failure still shows.
TEST(StandardStreamsEndToEnd, FailureShowsWhenStartedWithSigchldIgnored) {
  Workspace workspace;
  workspace.write_file("fail", "#!/bin/sh\nexit 3\n");
  workspace.write_file("start",
                       "export COMSPEC=\"$PWD/fail\"\n"
                       "exec perl -e '$SIG{CHLD} = \"IGNORE\"; exec @ARGV or die' \"$DRUV\" "
                       "<script 2>err\n");
  workspace.write_file("script", "c\ndesign.pld\n\n\ne\n");
  workspace.write_file("design.pld", "design\n");
  EXPECT_EQ(run_druv_line(workspace, "chmod +x fail && sh start"), 0);
  EXPECT_NE(workspace.read_file("err").find(crlf("Command line [lgc]\n\n"
                                                 "=> Command failed: exit status 3\n")),
            std::string::npos)
      << workspace.read_file("err");
}

TEST(StandardStreamsEndToEnd, OutputToAClosedPipeIsDroppedAndDruvGoesOn) {
  Workspace workspace;
  // head has gone by the time the OS prompt is written.
  workspace.write_file("feed", "printf 'r\\n'\nsleep 1\nprintf 'touch made\\n\\ne\\n'\n");
  run_druv_line(workspace, "sh feed | { \"$DRUV\"; echo $? >status; } 2>&1 | head -c 10 >head");
  EXPECT_EQ(workspace.read_file("head").size(), 10u);
  EXPECT_TRUE(workspace.exists("made"));
  EXPECT_EQ(workspace.read_file("status"), "0\n");
}

TEST(StandardStreamsEndToEnd, ClosedStandardStreamsAreOpenedOnDevNull) {
  Workspace workspace;
  // With descriptor 2 closed, a child writing to it would fail, and the
  // options file DRUV opens would take its number.
  workspace.write_file("script", "r\necho hi >&2 && echo ok >result\n\ne\n");
  EXPECT_EQ(run_druv_line(workspace, "\"$DRUV\" <script 2>&-"), 0);
  EXPECT_EQ(workspace.read_file("result"), "ok\n");
  // Standard input closed reads as its end.
  EXPECT_EQ(run_druv_line(workspace, "\"$DRUV\" <&- 2>err"), 0);
  std::string err = workspace.read_file("err");
  EXPECT_EQ(err.substr(err.size() - 2), "\r\n");
}

TEST(StandardStreamsEndToEnd, UnreadableInputEndsWithTheReasonAndStatus2) {
  Workspace workspace;
  EXPECT_EQ(run_druv_line(workspace, "\"$DRUV\" <. 2>err"), 2);
  EXPECT_EQ(workspace.read_file("err"),
            MENU + "\r\n=> Cannot read standard input: Is a directory\r\n");
}

// A device where a data file should be would feed DRUV for ever: it counts
// as a file that cannot be opened.
TEST(StandardStreamsEndToEnd, DataFilesThatNeverEndCountAsMissing) {
  Workspace workspace;
  ASSERT_EQ(run_druv_line(workspace,
                          "ln -s /dev/zero \\$druvhlp.txt && ln -s /dev/zero "
                          "\\$druvopt.txt && ln -s /dev/zero druvhelp.txt && mkfifo "
                          "a:druvhelp.txt"),
            0);
  SessionResult help = workspace.run("h\na\n\ne\n", InputKind::kFile, 10);
  EXPECT_FALSE(help.timed_out);
  expect_session(help, MENU + crlf("\n=> No help file on disk; specify drive: ") +
                           crlf("\nNo help file on drive a:") + WAIT + MENU);

  SessionResult tool = workspace.run("c\n\n\ne\n", InputKind::kFile, 10);
  EXPECT_FALSE(tool.timed_out);
  expect_session(tool, MENU + crlf("\nSpecify File: ") + WAIT + MENU);
}

}  // namespace
}  // namespace druv_test
