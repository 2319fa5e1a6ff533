// What the open flow's tests share: where the example lies, the tools it
// needs, a workspace laid out as run.sh lays it, and a fixture that skips
// a test where the tools are not installed.
#ifndef DRUV_TESTS_E2E_OPEN_FLOW_SUPPORT_H_
#define DRUV_TESTS_E2E_OPEN_FLOW_SUPPORT_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "druv_session.h"

namespace druv_test {

inline const std::string EXAMPLE_DIR = std::string(DRUV_SOURCE_DIR) + "/examples/open-flow";
inline const std::string WRAPPER_DIR = EXAMPLE_DIR + "/bin";
inline const std::string WORKSPACE_DIR = EXAMPLE_DIR + "/workspace";

inline std::string search_path() {
  const char* path = std::getenv("PATH");
  return path != nullptr && *path != '\0' ? path : "/usr/bin:/bin";
}

inline bool on_path(const std::string& program, const std::string& path) {
  std::istringstream dirs(path);
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// The programs the wrappers call that PATH lacks, and the iCE40 chip
// database if it is in none of the places jm looks, blank-separated.
inline std::string missing_tools() {
  std::string missing;
  for (const char* program : {"yosys", "berkeley-abc", "iverilog", "vvp", "nextpnr-ice40",
                              "icepack", "icetime", "icebox_vlog"}) {
    if (!on_path(program, search_path())) missing += std::string(" ") + program;
  }
  bool chipdb = false;
  for (const char* dir :
       {"/usr/share/fpga-icestorm/chipdb", "/usr/local/share/icebox", "/usr/share/icebox"}) {
    chipdb = chipdb || std::filesystem::exists(std::string(dir) + "/chipdb-1k.txt");
  }
  if (!chipdb) missing += " chipdb-1k.txt";
  return missing;
}

inline std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The files of FOLDER, copied into WORKSPACE under PREFIX.
inline void copy_folder(const Workspace& workspace, const std::string& folder,
                        const std::string& prefix = "") {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    workspace.write_file(prefix + entry.path().filename().string(), read_text(entry.path()));
  }
}

inline void copy_workspace(const Workspace& workspace) { copy_folder(workspace, WORKSPACE_DIR); }

// LINE, which may chain commands, with the wrappers first on PATH.
inline std::string with_wrappers(const std::string& line) {
  return "PATH='" + WRAPPER_DIR + ":" + search_path() + "'; export PATH; " + line;
}

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The line of TEXT that holds PART, or nothing.
inline std::string line_with(const std::string& text, const std::string& part) {
  std::string::size_type at = text.find(part);
  if (at == std::string::npos) return "";
  std::string::size_type start = text.rfind('\n', at), end = text.find('\n', at);
  start = start == std::string::npos ? 0 : start + 1;
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Runs only where the tools are installed; CI installs them.
class OpenFlowWithTools : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string missing = missing_tools();
    if (!missing.empty()) {
      GTEST_SKIP() << "the open flow needs yosys, berkeley-abc, iverilog, nextpnr-ice40, "
                      "fpga-icestorm and fpga-icestorm-chipdb; missing:"
                   << missing
                   << " (apt-get install --no-install-recommends yosys berkeley-abc iverilog"
                      " nextpnr-ice40 fpga-icestorm fpga-icestorm-chipdb)";
    }
  }
};

}  // namespace druv_test

#endif  // DRUV_TESTS_E2E_OPEN_FLOW_SUPPORT_H_
