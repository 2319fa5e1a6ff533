// What the portable part of the session harness needs from the part that
// starts programs, which differs between POSIX and Win32.
#ifndef DRUV_TESTS_E2E_DRUV_SESSION_INTERNAL_H_
#define DRUV_TESTS_E2E_DRUV_SESSION_INTERNAL_H_

#include <map>
#include <string>

#include "druv_session.h"

namespace druv_test {

constexpr char RECORD_FILE[] = ".druv-test-commands.log";

struct SessionFiles {
  std::string input;
  std::string err;
  std::string out;
};

std::string read_whole(const std::string& path);
void write_whole(const std::string& path, const std::string& content);

// A new, empty folder in the temporary folder.
std::string make_scratch_directory();

// PATH with the stand-in tools, COMSPEC the recording interpreter.
std::map<std::string, std::string> default_environment(const Workspace& workspace);

// Runs druv in WORKSPACE with FILES.input (or SCRIPT through a pipe) on
// standard input and its output in FILES.err and FILES.out; fills in the
// status and whether it was killed for taking too long.
SessionResult run_druv(const Workspace& workspace, const SessionFiles& files,
                       const std::string& script, InputKind input, int timeout_seconds);

}  // namespace druv_test

#endif  // DRUV_TESTS_E2E_DRUV_SESSION_INTERNAL_H_
