/*
 * Runs outside programs for the flow tests and looks after the files they read and write. A test
 * makes a Scratch, has yosys write a netlist into it through make_netlist, and then starts galfit
 * there through run_program, which hands back the exit status and both output streams as text.
 * run_program uses a second Scratch of its own for the captured output, so the listing of the
 * test's folder shows just what the test and its programs put there. The sample designs, the
 * fixtures and the galfit binary are found through paths fixed when the tests are compiled.
 */
#include "support.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace galfit_test {

namespace fs = std::filesystem;

// Output goes to files instead of pipes, so a program that writes a lot to both streams cannot
// block while the parent waits for it to end.
Ran run_program(const std::vector<std::string>& argv, const std::string& folder) {
  Scratch capture;
  std::string out = capture.file("out"), err = capture.file("err");
  // The pointers borrow the strings in argv, which outlive the call. The list is built before the
  // fork and ends in a null pointer, as execvp requires.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t child = fork();
  if (child == 0) {
    int in = open("/dev/null", O_RDONLY);
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Status 126 marks a failed set-up and 127 a program that could not be run, as shells do.
    // _exit is used so that the child does not flush buffers or run exit handlers copied from the
    // test program.
    if (in < 0 || o < 0 || e < 0 || (!folder.empty() && chdir(folder.c_str()) != 0)) _exit(126);
    dup2(in, 0);
    dup2(o, 1);
    dup2(e, 2);
    execvp(args[0], args.data());
    _exit(127);
  }
  Ran run;
  int status = 0;
  // A signal can interrupt the wait before the child has ended, so it is tried again.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Death by a signal is folded into the status: a segmentation fault, signal 11, gives 139.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = read_text(out);
  run.err = read_text(err);
  return run;
}

bool have_program(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    // Empty entries of PATH are skipped, though a shell would read them as the current folder.
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

Scratch::Scratch() {
  const char* base = std::getenv("TMPDIR");
  // A TMPDIR that is set but empty counts as unset. mkdtemp then replaces the six X in place, so
  // path_ must be taken from the pattern after the call.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/galfit-test.XXXXXX";
  if (!mkdtemp(&pattern[0])) ADD_FAILURE() << "cannot make a scratch folder";
  path_ = pattern;
}

// GALFIT_TEST_KEEP=1 keeps the folders, to look into a failure.
Scratch::~Scratch() {
  const char* keep = std::getenv("GALFIT_TEST_KEEP");
  if (keep && *keep == '1') return;
  // Taking an error code keeps remove_all from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void Scratch::write(const std::string& name, const std::string& text) const {
  std::ofstream(file(name), std::ios::binary) << text;
}

std::string Scratch::read(const std::string& name) const { return read_text(file(name)); }

bool Scratch::exists(const std::string& name) const { return fs::exists(file(name)); }

std::vector<std::string> Scratch::listing() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename());
  return names;
}

// A file that cannot be opened reads as an empty string, with no failure reported here.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string design_path(const std::string& name) {
  // The open flow's workspace holds the samples a user meets first; the
  // tests' own designs are the rest.
  std::string own = std::string(GALFIT_DESIGNS) + "/" + name;
  // A design of the tests' own hides a workspace sample of the same name.
  if (std::filesystem::exists(own)) return own;
  return std::string(GALFIT_WORKSPACE_DESIGNS) + "/" + name;
}
std::string fixture_path(const std::string& name) {
  return std::string(GALFIT_FIXTURES) + "/" + name;
}
std::string galfit_binary() { return GALFIT_BINARY; }

std::string make_netlist(const Scratch& scratch, const std::string& source, const std::string& top,
                         Synthesis how) {
  // Indexed by the value of Synthesis, so the order must follow that enum. tribuf comes before
  // synth so that tristate drivers become cells of their own.
  const char* steps[] = {"tribuf; synth -flatten -top TOP",
                         "tribuf; synth -flatten -noabc -top TOP",
                         "hierarchy -top TOP; proc; flatten; tribuf; opt_clean"};
  std::string script = steps[static_cast<int>(how)];
  // The search is case-sensitive and skips the option -top; the single TOP in each script is the
  // placeholder.
  script.replace(script.find("TOP"), 3, top);
  std::string netlist = scratch.file(top + ".opt");
  Ran run = run_program(
      {"yosys", "-q", "-p",
       "read_verilog -sv \"" + source + "\"; " + script + "; write_rtlil \"" + netlist + "\""},
      scratch.path());
  // This does not stop the caller: the path is returned even when yosys failed, and the test goes
  // on with a failure recorded.
  EXPECT_EQ(run.status, 0) << run.err;
  return netlist;
}

}  // namespace galfit_test
