#include "druv_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace druv_test {

namespace {

constexpr char RECORD_FILE[] = ".druv-test-commands.log";
constexpr char INTERPRETER_FILE[] = ".druv-test-interpreter";

std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_whole(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

std::string crlf(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

std::string main_menu() {
  return crlf(
      "DRUV V2.2 1987\t\t\tMain Menu\t\tRelease A.01\n\n"
      "Operations : C : Logic Compiler      "
      "System Operations : R : Run OS Commands\n"
      "             O : Optimizer           "
      "                    E : Exit to OS\n"
      "             J : JEDEC Output/List Equations"
      "             H : Help\n"
      "             T : Test Vector Generator\n"
      "             S : Simulator\n\n");
}

Workspace::Workspace() {
  char pattern[] = "/tmp/druv-e2e-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  environment["PATH"] = std::string(DRUV_STANDIN_DIR) + "/bin:/usr/bin:/bin";
  environment["COMSPEC"] = recording_interpreter();
  environment["LC_ALL"] = "C";
}

Workspace::~Workspace() {
  std::string command = "rm -rf '" + path_ + "'";
  if (std::system(command.c_str()) != 0) {
    // Leftovers in /tmp do no harm.
  }
}

void Workspace::write_file(const std::string& name, const std::string& content) const {
  write_whole(file_path(name), content);
}

std::string Workspace::read_file(const std::string& name) const { return read_whole(file_path(name)); }

bool Workspace::exists(const std::string& name) const {
  struct stat status;
  return ::lstat(file_path(name).c_str(), &status) == 0;
}

std::string Workspace::recording_interpreter() const {
  std::string interpreter = file_path(INTERPRETER_FILE);
  if (!exists(INTERPRETER_FILE)) {
    write_whole(interpreter,
                "#!/bin/sh\n"
                "printf '%s\\n' \"$2\" >> '" + file_path(RECORD_FILE) + "'\n"
                "exec /bin/sh -c \"$2\"\n");
    ::chmod(interpreter.c_str(), 0755);
  }
  return interpreter;
}

std::vector<std::string> Workspace::commands_run() const {
  std::vector<std::string> lines;
  std::istringstream log(exists(RECORD_FILE) ? read_file(RECORD_FILE) : "");
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

SessionResult Workspace::run(const std::string& script, InputKind input,
                             int timeout_seconds) const {
  std::string input_path = file_path(".druv-test-input");
  std::string err_path = file_path(".druv-test-stderr");
  std::string out_path = file_path(".druv-test-stdout");
  write_whole(input_path, script);

  int pipe_fds[2] = {-1, -1};
  if (input == InputKind::kPipe && ::pipe(pipe_fds) != 0) throw std::runtime_error("pipe");

  std::vector<std::string> env_strings;
  for (const auto& [name, value] : environment) env_strings.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& entry : env_strings) envp.push_back(entry.data());
  envp.push_back(nullptr);

  std::vector<std::string> arg_strings = arguments;
  std::vector<char*> argv{const_cast<char*>(DRUV_BINARY)};
  for (std::string& argument : arg_strings) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    ::setpgid(0, 0);
    int in = input == InputKind::kPipe ? pipe_fds[0] : ::open(input_path.c_str(), O_RDONLY);
    int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || err < 0 || out < 0 || ::chdir(path_.c_str()) != 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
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
      signal(SIGPIPE, SIG_IGN);
      const char* data = script.data();
      std::size_t left = script.size();
      while (left > 0) {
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
    if (waited_ms >= timeout_seconds * 1000) {
      result.timed_out = true;
      ::kill(-child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
    ::usleep(5000);
  }
  if (feeder.joinable()) feeder.join();
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.err = read_whole(err_path);
  result.out = read_whole(out_path);
  return result;
}

}  // namespace druv_test
