// Installs the build into a scratch DESTDIR, whole and one component at a
// time, and runs what was installed.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "druv_session.h"
#include "tools/tool_table.h"

namespace druv_test {
namespace {

std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool is_executable(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         (status.st_mode & S_IXUSR);
}

// Runs COMMAND with /bin/sh; its exit status.
int shell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string in_quotes(const std::string& text) { return "'" + text + "'"; }

// Installs the build with prefix /usr into DESTINATION: one component, or
// all when COMPONENT is empty.  Leaves install.log there.
void install(const Workspace& destination, const std::string& component = "") {
  std::string log = destination.file_path("install.log");
  ASSERT_EQ(shell("DESTDIR=" + in_quotes(destination.path()) + " " + in_quotes(DRUV_CMAKE_COMMAND) +
                  " --install " + in_quotes(DRUV_BUILD_DIR) + " --prefix /usr" +
                  (component.empty() ? "" : " --component " + component) + " > " + in_quotes(log) +
                  " 2>&1"),
            0)
      << read_whole(log);
}

// The regular files under DIR, as paths relative to it, each led by PREFIX.
std::set<std::string> files_under(const std::string& dir, const std::string& prefix = "") {
  std::set<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, error)) {
    if (entry.is_regular_file()) {
      files.insert(prefix + std::filesystem::relative(entry.path(), dir).generic_string());
    }
  }
  return files;
}

// Where run-demo.sh says, as DRUV ends, that the workspace stays.
std::string kept_workspace(const std::string& err) {
  const std::string said = "DRUV ended; its workspace stays in ";
  std::size_t at = err.rfind(said);
  if (at == std::string::npos) return "";
  at += said.size();
  return err.substr(at, err.find('\n', at) - at);
}

TEST(InstallEndToEnd, InstallsWorkingProgramsStandInsDemoAndManPages) {
  Workspace destination;
  install(destination);

  std::string usr = destination.path() + "/usr";
  std::vector<std::string> programs = {"/bin/druv", "/bin/druv-check",
                                       "/libexec/druv/druv-command"};
  for (const druv::ToolEntry& tool : druv::TOOLS) {
    programs.push_back(std::string("/libexec/druv/bin/") + tool.program);
  }
  for (const std::string& program : programs) {
    EXPECT_TRUE(is_executable(usr + program)) << program;
  }
  for (const char* name : {"$druvopt.txt", "$druvhlp.txt", "counter.pld"}) {
    EXPECT_EQ(read_whole(usr + "/share/druv/demo/" + name),
              read_whole(std::string(DRUV_SOURCE_DIR) + "/demo/" + name))
        << name;
  }
  EXPECT_EQ(read_whole(usr + "/share/man/man1/druv.1").rfind(".TH DRUV 1", 0), 0u);
  EXPECT_EQ(read_whole(usr + "/share/man/man1/druv-check.1").rfind(".TH DRUV\\-CHECK 1", 0), 0u);
  // Nothing lands outside DESTDIR's /usr, and no stand-in in bin/.
  EXPECT_EQ(shell("test \"$(ls " + in_quotes(destination.path()) +
                  ")\" = \"$(printf 'install.log\\nusr')\""),
            0);
  EXPECT_FALSE(is_executable(usr + "/bin/lgc"));

  std::string out = destination.file_path("out");
  std::string err = destination.file_path("err");
  for (const char* program : {"druv", "druv-check"}) {
    ASSERT_EQ(shell(in_quotes(usr + "/bin/" + program) + " --version > " + in_quotes(out)), 0);
    EXPECT_EQ(read_whole(out), std::string(program) + " " DRUV_VERSION "\n");
  }
  EXPECT_EQ(shell(in_quotes(usr + "/bin/druv-check") + " " + in_quotes(usr + "/share/druv/demo") +
                  " > " + in_quotes(out)),
            0);
  EXPECT_EQ(read_whole(out), "druv-check: no findings in 2 files\n");

  EXPECT_EQ(shell("printf 'e\\n' | " + in_quotes(usr + "/bin/druv") + " 2> " + in_quotes(err)), 0);
  EXPECT_EQ(read_whole(err), main_menu() + "Enter Command: ");

  // A compiler run in a copy of the installed demo, with the installed
  // stand-ins as COMSPEC and on PATH.
  Workspace demo;
  ASSERT_EQ(shell("cp " + in_quotes(usr) + "/share/druv/demo/* " + in_quotes(demo.path())), 0);
  EXPECT_EQ(shell("cd " + in_quotes(demo.path()) +
                  " && printf 'c\\ncounter.pld\\n\\n\\ne\\n' | COMSPEC=" +
                  in_quotes(usr + "/libexec/druv/druv-command") +
                  " PATH=" + in_quotes(usr + "/libexec/druv/bin") + ":/usr/bin:/bin " +
                  in_quotes(usr + "/bin/druv") + " 2> " + in_quotes(err)),
            0);
  EXPECT_NE(read_whole(err).find("Command line [lgc -i counter.pld  -o counter.int]"),
            std::string::npos);
  EXPECT_TRUE(demo.exists("counter.int"));
}

TEST(InstallEndToEnd, EachComponentInstallsItsOwnFiles) {
  const std::string source = DRUV_SOURCE_DIR;
  std::set<std::string> program_files = {
      "usr/bin/druv", "usr/bin/druv-check", "usr/share/man/man1/druv.1",
      "usr/share/man/man1/druv-check.1", "usr/share/doc/druv/LICENSE"};
  std::set<std::string> standin_files = {"usr/libexec/druv/druv-command"};
  for (const druv::ToolEntry& tool : druv::TOOLS) {
    standin_files.insert(std::string("usr/libexec/druv/bin/") + tool.program);
  }
  std::set<std::string> demo_files = files_under(source + "/demo", "usr/share/druv/demo/");
  demo_files.insert("usr/share/druv/run-demo.sh");
  std::set<std::string> example_files =
      files_under(source + "/examples/open-flow", "usr/share/druv/examples/open-flow/");
  ASSERT_TRUE(example_files.count("usr/share/druv/examples/open-flow/run.sh"));
  // The GAL fitter and the reader of the tools' JSON that the open flow's
  // scripts call, and where they are.
  example_files.insert({"usr/libexec/druv/galfit", "usr/share/man/man1/galfit.1",
                        "usr/share/druv/examples/open-flow/lib/galfit_path",
                        "usr/libexec/druv/flowdata",
                        "usr/share/druv/examples/open-flow/lib/flowdata_path"});

  std::set<std::string> everything;
  for (const auto& [component, expected] :
       {std::pair{"druv", program_files}, std::pair{"standins", standin_files},
        std::pair{"demo", demo_files}, std::pair{"examples", example_files}}) {
    Workspace destination;
    install(destination, component);
    EXPECT_EQ(files_under(destination.file_path("usr"), "usr/"), expected)
        << "component " << component;
    everything.insert(expected.begin(), expected.end());
  }

  // Together they are the whole install.
  Workspace whole;
  install(whole);
  EXPECT_EQ(files_under(whole.file_path("usr"), "usr/"), everything);
}

// The installed run-demo.sh starts the installed druv, with the installed
// stand-ins, on a copy of the installed demo, and the installed open-flow
// workspace with its tool scripts beside it.
TEST(InstallEndToEnd, InstalledRunDemoStartsTheInstalledDemoAndTheOpenFlow) {
  Workspace destination;
  install(destination);
  std::string usr = destination.path() + "/usr";
  std::string share = usr + "/share/druv";
  EXPECT_TRUE(is_executable(share + "/run-demo.sh"));
  std::string example = share + "/examples/open-flow";
  for (const std::string& file :
       files_under(std::string(DRUV_SOURCE_DIR) + "/examples/open-flow")) {
    std::string original = std::string(DRUV_SOURCE_DIR) + "/examples/open-flow/" + file;
    EXPECT_EQ(read_whole(example + "/" + file), read_whole(original)) << file;
    EXPECT_EQ(is_executable(example + "/" + file), is_executable(original)) << file;
  }

  // The scripts find the installed galfit and flowdata where
  // lib/galfit_path and lib/flowdata_path say, relative to lib/.
  for (const char* program : {"galfit", "flowdata"}) {
    std::string path = read_whole(example + "/lib/" + program + "_path");
    ASSERT_FALSE(path.empty()) << program;
    path.pop_back();
    EXPECT_TRUE(is_executable(example + "/lib/" + path)) << path;
  }

  // The scratch workspaces go where run-demo.sh is told, to be removed.
  Workspace scratch;
  std::string err = scratch.file_path("err");
  std::string environment = "TMPDIR=" + in_quotes(scratch.path()) + " PATH=/usr/bin:/bin ";
  EXPECT_EQ(shell("printf 'c\ncounter.pld\n\n\ne\n' | " + environment +
                  in_quotes(share + "/run-demo.sh") + " > /dev/null 2> " + in_quotes(err)),
            0);
  std::string said = read_whole(err);
  EXPECT_EQ(said.rfind("DRUV workspace: " + scratch.path() + "/", 0), 0u) << said;
  EXPECT_NE(said.find(main_menu() + "Enter Command: "), std::string::npos) << said;
  EXPECT_NE(said.find("lgc (stand-in) called with: [-i] [counter.pld] [-o] [counter.int]"),
            std::string::npos)
      << said;
  std::string kept = kept_workspace(said);
  ASSERT_EQ(kept.rfind(scratch.path() + "/", 0), 0u) << said;
  EXPECT_EQ(read_whole(kept + "/counter.pld"), read_whole(share + "/demo/counter.pld"));
  EXPECT_TRUE(std::filesystem::exists(kept + "/counter.int")) << said;

  // What examples/open-flow/run.sh starts once the tools are there.
  EXPECT_EQ(shell("printf 'e\n' | " + environment + in_quotes(share + "/run-demo.sh") + " " +
                  in_quotes(example + "/workspace") + " " + in_quotes(example + "/bin") +
                  " > /dev/null 2> " + in_quotes(err)),
            0);
  said = read_whole(err);
  EXPECT_NE(said.find(main_menu() + "Enter Command: "), std::string::npos) << said;
  kept = kept_workspace(said);
  EXPECT_EQ(read_whole(kept + "/adder.v"), read_whole(example + "/workspace/adder.v")) << said;

  // The installed run.sh itself, where the open tool chain is installed
  // (it would install the tools otherwise).
  if (shell("command -v yosys && command -v berkeley-abc && command -v iverilog && command -v vvp"
            " > /dev/null") != 0) {
    return;
  }
  EXPECT_EQ(shell("printf 'c\nadder.v\n\n\ne\n' | TMPDIR=" + in_quotes(scratch.path()) + " " +
                  in_quotes(example + "/run.sh") + " > /dev/null 2> " + in_quotes(err)),
            0);
  said = read_whole(err);
  kept = kept_workspace(said);
  EXPECT_TRUE(std::filesystem::exists(kept + "/adder.int")) << said;
}

}  // namespace
}  // namespace druv_test
