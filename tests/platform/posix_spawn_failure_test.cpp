// The program runner's set-up failures, in a test program of its own: it
// defines two C library calls, sigaction and posix_spawnattr_setflags,
// before the library's, so that a test can make them fail.  Unless a test
// sets a failure, each hands on to the real call.
#include "platform/posix_platform.h"

#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {
int spawn_flags_error = 0;  // posix_spawnattr_setflags returns it
int failing_signal = 0;     // sigaction fails with EINVAL when it is set
}  // namespace

extern "C" int posix_spawnattr_setflags(posix_spawnattr_t* attributes, short flags) noexcept {
  using Call = int (*)(posix_spawnattr_t*, short);
  static Call real = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, "posix_spawnattr_setflags"));
  return spawn_flags_error != 0 ? spawn_flags_error : real(attributes, flags);
}

extern "C" int sigaction(int signal_number, const struct sigaction* action,
                         struct sigaction* old_action) noexcept {
  using Call = int (*)(int, const struct sigaction*, struct sigaction*);
  static Call real = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, "sigaction"));
  if (action != nullptr && signal_number == failing_signal) {
    errno = EINVAL;
    return -1;
  }
  return real(signal_number, action, old_action);
}

namespace druv {
namespace {

using Handler = void (*)(int);

Handler handler_of(int signal_number) {
  struct sigaction now;
  ::sigaction(signal_number, nullptr, &now);
  return now.sa_handler;
}

TEST(PosixSpawnFailureTest, SignalOrSpawnSetUpThatFailsStartsNothing) {
  char pattern[] = "/tmp/druv-spawn-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  std::string directory = pattern;
  std::string marker = directory + "/ran";
  std::string program = directory + "/program";
  std::ofstream(program) << "#!/bin/sh\n: > '" + marker + "'\n";
  ::chmod(program.c_str(), 0755);
  PosixPlatform posix;
  auto execute = [&] {
    CommandTail tail;
    EXPECT_TRUE(build_command_tail(tail, "x", 1));
    ProgramEnd end;
    return posix.execute_program(program.c_str(), tail, end);
  };

  struct Case {
    int flags_error;
    int signal;
    int code;
  } cases[] = {{ENOMEM, 0, 8}, {EINVAL, 0, 1}, {0, SIGINT, 1}, {0, SIGQUIT, 1}};
  ::signal(SIGINT, SIG_DFL);
  ::signal(SIGQUIT, SIG_DFL);
  for (const Case& c : cases) {
    spawn_flags_error = c.flags_error;
    failing_signal = c.signal;
    EXPECT_EQ(execute(), c.code) << c.flags_error << " " << c.signal;
    spawn_flags_error = 0;
    failing_signal = 0;
    EXPECT_NE(::access(marker.c_str(), F_OK), 0) << "the program ran";
    EXPECT_EQ(handler_of(SIGINT), SIG_DFL) << "SIGINT left ignored";
    EXPECT_EQ(handler_of(SIGQUIT), SIG_DFL) << "SIGQUIT left ignored";
  }
  EXPECT_EQ(execute(), 0);
  EXPECT_EQ(::access(marker.c_str(), F_OK), 0) << "the program did not run once set-up worked";
  std::string command = "rm -rf '" + directory + "'";
  if (std::system(command.c_str()) != 0) {
    // Leftovers in /tmp do no harm.
  }
}

}  // namespace
}  // namespace druv
