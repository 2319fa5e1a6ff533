/*
 * Turns a netlist of any accepted format into JSON text by running yosys as a child process. The
 * format, guessed from the first meaningful line, picks both the copy's file name and the reader
 * yosys is told to use. Script, netlist copy, log and result all live in one scratch folder, whose
 * destructor clears it on return and on a throw alike. Every failure reaches the caller as a
 * Refusal.
 */
#include "frontend.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "files.h"
#include "frontend_script.h"
#include "refusal.h"

namespace galfit {

namespace {

constexpr const char* kScript = "frontend.ys";
constexpr const char* kLog = "yosys.log";
// The command line does not pass this name, so the built-in script has to write its JSON under
// exactly this one.
constexpr const char* kResult = "netlist.json";
constexpr int kExecFailed = 127;

// A scratch folder that goes, with its files, however the run ends.
class ScratchFolder {
 public:
  // mkdtemp replaces the six X's inside path_ itself, so path_ afterwards names the real folder.
  // An empty TMPDIR counts as unset.
  ScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    path_ = std::string(base && *base ? base : "/tmp") + "/galfit.XXXXXX";
    if (!::mkdtemp(&path_[0]))
      throw Refusal("cannot make a scratch folder: " + std::string(std::strerror(errno)));
  }
  // rmdir only removes an empty folder, so a file whose name never went through file() would keep
  // the folder on disk.
  ~ScratchFolder() {
    for (const std::string& name : files_) std::remove((path_ + "/" + name).c_str());
    ::rmdir(path_.c_str());
  }
  // A copy would delete the same folder a second time, perhaps while the first is still in use.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Records the name before the file exists; if it is never made, the remove in the destructor
  // just fails without effect.
  std::string file(const std::string& name) {
    files_.push_back(name);
    return path_ + "/" + name;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

// Runs ARGUMENTS in FOLDER, its output into LOG; the exit status.
int run_in(const std::string& folder, const std::vector<std::string>& arguments,
           const std::string& log) {
  // The pointers borrow from ARGUMENTS, which outlives the exec; execvp needs the null pointer as
  // the end mark.
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t child = ::fork();
  if (child < 0) throw Refusal("cannot start yosys: " + std::string(std::strerror(errno)));
  if (child == 0) {
    // The log is opened before chdir, since with a relative TMPDIR its path holds only from the
    // parent's working folder.
    int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int in = ::open("/dev/null", O_RDONLY);
    if (out < 0 || in < 0 || ::chdir(folder.c_str()) != 0) ::_exit(kExecFailed);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execvp(argv[0], argv.data());
    ::_exit(kExecFailed);
  }
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so EINTR just waits again.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw Refusal("lost yosys: " + std::string(std::strerror(errno)));
  }
  // Follows the shell's convention: a child killed by signal 9 gives 137, which the caller sees as
  // a failure like any other nonzero status.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

std::string first_error(const std::string& log) {
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    std::size_t at = line.find("ERROR: ");
    if (at != std::string::npos) return line.substr(at + 7);
  }
  return "";
}

bool starts_with(const std::string& text, const char* word) {
  return text.compare(0, std::strlen(word), word) == 0;
}

struct FormatSign {
  const char* start;
  const char* format;
};
constexpr FormatSign kFormatSigns[] = {
    {"{", "json"},        {".model", "blif"},  {".inputs", "blif"},    {".outputs", "blif"},
    {"autoidx", "rtlil"}, {"module", "rtlil"}, {"attribute", "rtlil"},
};

}  // namespace

std::string netlist_format(const std::string& text) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::string start = line.substr(first);
    // No start in the table is a prefix of another, so the order of its entries does not matter.
    for (const FormatSign& sign : kFormatSigns) {
      if (starts_with(start, sign.start)) return sign.format;
    }
    return "";
  }
  return "";
}

std::string run_front_end(const std::string& path) {
  std::string text = read_file(path, "the netlist");
  std::string format = netlist_format(text);
  if (format.empty())
    throw Refusal(path + " is no netlist that yosys writes (RTLIL, BLIF or JSON)");
  ScratchFolder scratch;
  std::string design = "design." + format;
  write_file_whole(scratch.file(kScript), kFrontEndScript);
  write_file_whole(scratch.file(design), text);
  std::string result = scratch.file(kResult);
  std::string log = scratch.file(kLog);
  // BLIF names a vector's bits one by one: -wideports makes them vectors again.
  std::string frontend = format == "blif" ? "blif -wideports" : format;
  // Script and netlist go by bare name because the child has moved into the scratch folder; the
  // log keeps its full path.
  int status = run_in(scratch.path(), {"yosys", "-q", "-f", frontend, "-s", kScript, design}, log);
  if (status == kExecFailed)
    throw Refusal(
        "yosys is not installed; install it with: apt-get install --no-install-recommends yosys");
  if (status != 0) {
    std::string reason = first_error(read_file(log, "yosys's log"));
    throw Refusal("yosys could not read the netlist " + path +
                  (reason.empty() ? "" : ": " + reason));
  }
  // The text is read into the return value before SCRATCH is destroyed and the file goes with it.
  return read_file(result, "the front end's netlist");
}

}  // namespace galfit
