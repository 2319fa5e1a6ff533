/*
 * Checks the POSIX platform by what comes out of it. The console tests fork a child whose standard
 * error is a pipe or pseudo-terminal and compare its bytes with expected strings; the platform is
 * installed in the child alone, so the test process keeps its own state. The program tests call
 * execute_program in the test process itself, on small scripts in a fresh scratch directory, and
 * compare the result code, the arguments received and the signal handling left behind.
 */
#include "platform/posix_platform.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "console/console_input.h"
#include "console/console_output.h"
#include "console/screen.h"
#include "machine.h"
#include "platform/file_system.h"

namespace druv {
namespace {

enum class ErrorStream { kTerminal, kPipe };

// A pseudo-terminal whose slave side passes output through unchanged.
bool open_raw_terminal(int* master, int* slave) {
  *master = ::posix_openpt(O_RDWR | O_NOCTTY);
  // The slave can be opened only after grantpt and unlockpt have both succeeded on the master.
  if (*master < 0 || ::grantpt(*master) != 0 || ::unlockpt(*master) != 0) return false;
  *slave = ::open(::ptsname(*master), O_RDWR | O_NOCTTY);
  if (*slave < 0) return false;
  struct termios modes;
  if (::tcgetattr(*slave, &modes) != 0) return false;
  // With OPOST on, the terminal could turn the "\r\n" of an expected string into "\r\r\n".
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  return ::tcsetattr(*slave, TCSANOW, &modes) == 0;
}

// Runs BODY in a child process whose standard error is a terminal or a
// pipe, with a PosixPlatform installed, and returns what it wrote there.
std::string error_output_of(ErrorStream kind, const std::function<void()>& body) {
  int reader = -1;
  int writer = -1;
  if (kind == ErrorStream::kTerminal) {
    if (!open_raw_terminal(&reader, &writer)) return "<no pseudo-terminal>";
  } else {
    int fds[2];
    if (::pipe(fds) != 0) return "<no pipe>";
    reader = fds[0];
    writer = fds[1];
  }
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(writer, 2);
    ::close(writer);
    ::close(reader);
    {
      // The inner block ends the platform's lifetime before _exit, which runs no destructors.
      // _exit also leaves the stdio buffers copied by fork unwritten, so pending test output does
      // not appear twice.
      PosixPlatform posix;
      install_machine(&posix, &system_file_system());
      body();
      posix.flush_console();
      install_machine(nullptr, nullptr);
    }
    ::_exit(0);
  }
  ::close(writer);
  std::string bytes;
  char buffer[4096];
  // Reading comes before waitpid: a child with more output than the pipe holds would block in its
  // write while the parent waited for it. The end is seen only because the parent has closed its
  // own copy of the writer.
  for (;;) {
    ssize_t got = ::read(reader, buffer, sizeof buffer);
    if (got > 0) {
      bytes.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;  // a pseudo-terminal reports EIO once the child has closed it
    }
  }
  ::close(reader);
  int status = 0;
  ::waitpid(child, &status, 0);
  // This text matches no expected output, so a crash in BODY fails the caller's comparison.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<child failed>";
  return bytes;
}

TEST(PosixVideoTest, TerminalGetsCursorAndEraseSequencesOnly) {
  struct Case {
    const char* name;
    std::function<void()> body;
    std::string terminal;
    // Cursor moves, erasures and blanks leave nothing in a pipe; only text arrives there.
    std::string pipe;
  } cases[] = {
      {"clear", [] { clear_screen(); }, "\x1b[1;1H\x1b[J\x1b[1;1H", ""},
      {"erase from 10,5",
       [] {
         // Column comes first and both count from zero, while the sequence has the row first and
         // counts from one: (5, 10) gives 11;6.
         set_cursor(5, 10);
         erase_to_end_of_screen();
       },
       "\x1b[11;6H\x1b[J\x1b[11;6H", ""},
      {"erase last cell",
       [] {
         set_cursor(79, 24);
         erase_to_end_of_screen();
       },
       "\x1b[25;80H\x1b[J\x1b[25;80H", ""},
      {"one blank before the last cell",
       [] {
         // Printing the blank moves the terminal's cursor on, so the expected bytes put it back at
         // 25;79 afterwards.
         set_cursor(78, 24);
         write_blanks(78, 24, 1);
       },
       "\x1b[25;79H \x1b[25;79H\x1b[25;79H", ""},
      {"a row of blanks",
       [] {
         set_cursor(0, 3);
         write_blanks(0, 3, 80);
       },
       "\x1b[4;1H" + std::string(80, ' ') + "\x1b[4;1H\x1b[4;1H", ""},
      {"text after clear",
       [] {
         clear_screen();
         console_write("Hi\n");
       },
       "\x1b[1;1H\x1b[J\x1b[1;1HHi\r\n", "Hi\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(error_output_of(ErrorStream::kTerminal, c.body), c.terminal) << c.name;
    EXPECT_EQ(error_output_of(ErrorStream::kPipe, c.body), c.pipe) << c.name;
  }
}

TEST(PosixConsoleTest, KeepsTheOrderOfWritesOfAnySize) {
  // Distinct letters make a lost or overtaken write visible: 5000 + 9000 + 1 bytes must arrive in
  // that order.
  std::string small(5000, 'a');
  std::string large(9000, 'b');
  std::string output = error_output_of(ErrorStream::kPipe, [&] {
    platform().write_console(small.data(), small.size());
    platform().write_console(large.data(), large.size());
    platform().write_console("c", 1);
  });
  EXPECT_EQ(output, small + large + "c");
}

// A scratch directory with scripts for the program execution tests.
class PosixExecuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this must be a writable array.
    char pattern[] = "/tmp/druv-posix-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  void TearDown() override {
    std::string command = "rm -rf '" + directory_ + "'";
    if (std::system(command.c_str()) != 0) {
      // Leftovers in /tmp do no harm.
    }
  }

  std::string write_file(const std::string& name, const std::string& content, mode_t mode) {
    std::string path = directory_ + "/" + name;
    // The temporary stream closes at the end of this statement. The content is then on file before
    // the script is started, and Linux refuses to execute a file still open for writing.
    std::ofstream(path, std::ios::binary) << content;
    ::chmod(path.c_str(), mode);
    return path;
  }
  // A file that cannot be opened reads as an empty string.
  std::string read_file(const std::string& name) {
    std::ifstream in(directory_ + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  int execute(const std::string& path, const std::string& line) {
    CommandTail tail;
    EXPECT_TRUE(build_command_tail(tail, line.data(), line.size()));
    return posix_.execute_program(path.c_str(), tail, end_);
  }

  ProgramEnd end_;

  std::string directory_;
  PosixPlatform posix_;
};

TEST_F(PosixExecuteTest, StartsComspecWithSwitchAndLineAsTwoArguments) {
  std::string interpreter =
      write_file("interpreter",
                 "#!/bin/sh\nprintf '%s|%s|%s|%s' \"$#\" \"$0\" \"$1\" \"$2\" > '" + directory_ +
                     "/arguments'\nexit 7\n",
                 0755);
  // The quotes, spaces and tab must arrive unsplit and unchanged. An empty line still counts as an
  // argument, so "$#" stays 2 and the output ends in "/C|".
  for (const std::string& line : {std::string("dir /w"), std::string(),
                                  std::string("  a  'b' \"c\"\t"), std::string(123, 'z')}) {
    EXPECT_EQ(execute(interpreter, line), 0) << "the exit status is not collected";
    EXPECT_EQ(read_file("arguments"), "2|" + interpreter + "|/C|" + line);
  }
}

TEST_F(PosixExecuteTest, GivesTheDosExecCodeWhenTheProgramCannotStart) {
  // A valid script without execute permission, so its mode alone prevents the start.
  std::string plain = write_file("plain", "#!/bin/sh\n", 0644);
  // Execute permission is given here, which leaves the unrecognized format as the reason for
  // refusal.
  std::string garbage = write_file("garbage", std::string("\x01\x02\x03\x04junk", 8), 0755);
  // A missing name gives 2, a path leading through a regular file 3, a directory or non-executable
  // file 5, and an unknown format 11.
  struct Case {
    std::string path;
    int code;
  } cases[] = {
      {directory_ + "/missing", 2},
      {plain + "/below", 3},
      {directory_, 5},
      {plain, 5},
      {garbage, 11},
  };
  for (const Case& c : cases) EXPECT_EQ(execute(c.path, "dir"), c.code) << c.path;
}

TEST_F(PosixExecuteTest, BreakSignalsAreAsBeforeOnceTheChildHasEnded) {
  std::string program = write_file("program", "#!/bin/sh\nexit 0\n", 0755);
  struct sigaction saved_interrupt, saved_quit;
  ::sigaction(SIGINT, nullptr, &saved_interrupt);
  ::sigaction(SIGQUIT, nullptr, &saved_quit);
  // Both starting states are needed: with SIG_DFL alone, a runner that reset the signals to their
  // default instead of restoring them would pass.
  for (auto handler : {SIG_DFL, SIG_IGN}) {
    ::signal(SIGINT, handler);
    ::signal(SIGQUIT, handler);
    EXPECT_EQ(execute(program, "x"), 0);
    struct sigaction now;
    ::sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, handler);
    ::sigaction(SIGQUIT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, handler);
  }
  ::sigaction(SIGINT, &saved_interrupt, nullptr);
  ::sigaction(SIGQUIT, &saved_quit, nullptr);
}

}  // namespace
}  // namespace druv
