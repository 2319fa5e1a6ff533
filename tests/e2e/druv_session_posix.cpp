// Starting druv and the recording interpreter on POSIX.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

#include "druv_session_internal.h"

namespace druv_test {

namespace {
constexpr char INTERPRETER_FILE[] = ".druv-test-interpreter";
}  // namespace

std::string make_scratch_directory() {
  // A writable array, because mkdtemp() puts the real name in place of the X's.
  char pattern[] = "/tmp/druv-e2e-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

std::map<std::string, std::string> default_environment(const Workspace& workspace) {
  return {{"PATH", std::string(DRUV_STANDIN_DIR) + "/bin:/usr/bin:/bin"},
          {"COMSPEC", workspace.recording_interpreter()},
          {"LC_ALL", "C"}};
}

ShellResult run_shell(const Workspace& workspace, const std::string& line) {
  // The braces make the redirection cover every command in LINE. LINE must not end in a semicolon,
  // since one is added before the closing brace.
  std::string command = "cd '" + workspace.path() + "' && { " + line + "; } 2>.shell-stderr";
  int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, workspace.read_file(".shell-stderr")};
}

std::string Workspace::recording_interpreter() const {
  std::string interpreter = file_path(INTERPRETER_FILE);
  // Written once per workspace; the constructor gets here through default_environment(), so later
  // calls only return the path.
  if (!exists(INTERPRETER_FILE)) {
    // The script takes the command line from its second argument, after the shell switch. It logs
    // before the exec, which replaces the script, so druv gets the exit status of the command
    // itself.
    write_whole(interpreter,
                "#!/bin/sh\n"
                "printf '%s\\n' \"$2\" >> '" +
                    file_path(RECORD_FILE) +
                    "'\n"
                    "exec /bin/sh -c \"$2\"\n");
    ::chmod(interpreter.c_str(), 0755);
  }
  return interpreter;
}

SessionResult run_druv(const Workspace& workspace, const SessionFiles& files,
                       const std::string& script, InputKind input, int timeout_seconds) {
  const std::string& input_path = files.input;
  const std::string& err_path = files.err;
  const std::string& out_path = files.out;

  int pipe_fds[2] = {-1, -1};
  if (input == InputKind::kPipe && ::pipe(pipe_fds) != 0) throw std::runtime_error("pipe");

  std::vector<std::string> env_strings;
  for (const auto& [name, value] : workspace.environment) {
    env_strings.push_back(name + "=" + value);
  }
  std::vector<char*> envp;
  // These pointers lead into env_strings, which therefore has to be complete by now and outlive
  // the fork. The arguments below work the same way.
  for (std::string& entry : env_strings) envp.push_back(entry.data());
  envp.push_back(nullptr);

  std::vector<std::string> arg_strings = workspace.arguments;
  std::vector<char*> argv{const_cast<char*>(DRUV_BINARY)};
  for (std::string& argument : arg_strings) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    ::setpgid(0, 0);
    // A folder opens for reading without error, but each read() from it fails, which is what
    // kUnreadable asks for.
    int in = input == InputKind::kPipe         ? pipe_fds[0]
             : input == InputKind::kUnreadable ? ::open(workspace.path().c_str(), O_RDONLY)
                                               : ::open(input_path.c_str(), O_RDONLY);
    int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Status 126 means the set-up failed, 127 below that the exec did.
    if (in < 0 || err < 0 || out < 0 || ::chdir(workspace.path().c_str()) != 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // With its own copy of the write end open, druv would never see the end of its input.
    if (input == InputKind::kPipe) ::close(pipe_fds[1]);
    // As started from a terminal, even when the tests run in the background.
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGQUIT, SIG_DFL);
    ::execve(DRUV_BINARY, argv.data(), envp.data());
    ::_exit(127);
  }

  std::thread feeder;
  if (input == InputKind::kPipe) {
    ::close(pipe_fds[0]);
    int fd = pipe_fds[1];
    feeder = std::thread([fd, script] {
      // druv may exit before it has read the whole script; the write then fails with an error
      // instead of a signal that would end the test program.
      signal(SIGPIPE, SIG_IGN);
      const char* data = script.data();
      std::size_t left = script.size();
      while (left > 0) {
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
        ssize_t written = ::write(fd, data, left);
        if (written <= 0) break;
        data += written;
        left -= static_cast<std::size_t>(written);
      }
      ::close(fd);
    });
  }

  SessionResult result;
  int status = 0;
  for (int waited_ms = 0;; waited_ms += 5) {
    pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) break;
    // Counts the 5 ms sleeps: a limit of 20 seconds is reached after 4000 of them.
    if (waited_ms >= timeout_seconds * 1000) {
      // The negative number below addresses the process group the child made with setpgid(), so
      // commands druv started die with it. The blocking waitpid() then collects the child.
      result.timed_out = true;
      ::kill(-child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
    ::usleep(5000);
  }
  // Joined only after the child has ended: until then a script larger than the pipe's buffer can
  // keep the feeder blocked in write().
  if (feeder.joinable()) feeder.join();
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace druv_test
