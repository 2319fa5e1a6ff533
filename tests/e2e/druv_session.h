// Runs the built druv in a scratch workspace with a script on standard
// input and captures what it writes, for end-to-end tests.
#ifndef DRUV_TESTS_E2E_DRUV_SESSION_H_
#define DRUV_TESTS_E2E_DRUV_SESSION_H_

#include <map>
#include <string>
#include <vector>

#include "crlf.h"

// Skips a test that needs what POSIX alone gives: /bin/sh behind COMSPEC,
// or a name such as a:druvhelp.txt standing for a file in the current folder.
#ifdef _WIN32
#define SKIP_ON_WINDOWS(reason) GTEST_SKIP() << (reason)
#else
#define SKIP_ON_WINDOWS(reason) static_cast<void>(0)
#endif

namespace druv_test {

// The main menu as druv writes it after clearing the screen.
std::string main_menu();

// Prompts and menus as they reach standard error.
inline const std::string PROMPT = "Enter Command: ";
inline const std::string MENU = main_menu() + PROMPT;
inline const std::string WAIT = crlf("\nHit return to continue ...");
inline const std::string OS_PROMPT = crlf("\nOS command (<CR> return to DRUV): ");
inline const std::string NEXT_PROMPT = "System (<CR> to return)> ";
inline const std::string EXECUTE_MENU = crlf(
    "\n\nType O <CR> to set options"
    "\n     X <CR> to cancel the command"
    "\n     <CR> to execute the command"
    "\n\nEnter: ");

struct SessionResult {
  std::string err;  // standard error, byte for byte
  std::string out;  // standard output; druv writes it only for --help, --version
  int status = -1;  // exit status, or -1 when killed
  bool timed_out = false;
};

// A run that ended by itself with status 0, wrote STDERR_BYTES and left
// standard output alone.
void expect_session(const SessionResult& result, const std::string& stderr_bytes,
                    const std::string& what = "");

// Standard input: the script in a file or through a pipe, or a stream that
// every read fails on (a folder on POSIX, a file open for writing alone on
// Windows).
enum class InputKind { kFile, kPipe, kUnreadable };

// A scratch directory, removed with everything in it when the object goes.
class Workspace {
 public:
  Workspace();
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  const std::string& path() const { return path_; }
  std::string file_path(const std::string& name) const { return path_ + "/" + name; }
  void write_file(const std::string& name, const std::string& content) const;
  std::string read_file(const std::string& name) const;
  bool exists(const std::string& name) const;

  // A COMSPEC that records each command line it gets, then runs it with
  // the system's shell (/bin/sh, or cmd.exe on Windows).  Returns its path.
  std::string recording_interpreter() const;
  // The command lines recorded so far, one per run.
  std::vector<std::string> commands_run() const;

  // Environment of the next run: PATH with the stand-in tools, COMSPEC the
  // recording interpreter.  Set a value to change it, erase it to unset it.
  std::map<std::string, std::string> environment;

  // Command-line arguments of the next run, after the program name.
  std::vector<std::string> arguments;

  // Runs druv in the workspace with SCRIPT on standard input.
  SessionResult run(const std::string& script, InputKind input = InputKind::kFile,
                    int timeout_seconds = 20) const;

 private:
  std::string path_;
};

#ifndef _WIN32
struct ShellResult {
  int status;       // the exit status of LINE, or -1 when a signal ended it
  std::string err;  // what it wrote to standard error
};

// Runs LINE with /bin/sh in WORKSPACE, its standard error captured.
ShellResult run_shell(const Workspace& workspace, const std::string& line);
#endif

}  // namespace druv_test

#endif  // DRUV_TESTS_E2E_DRUV_SESSION_H_
