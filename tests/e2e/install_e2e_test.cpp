// Installs the build into a scratch DESTDIR and runs what was installed.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "druv_session.h"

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
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & S_IXUSR);
}

// Runs COMMAND with /bin/sh; its exit status.
int shell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string in_quotes(const std::string& text) { return "'" + text + "'"; }

TEST(InstallEndToEnd, InstallsWorkingProgramsStandInsDemoAndManPages) {
  Workspace destination;
  std::string log = destination.file_path("install.log");
  ASSERT_EQ(shell("DESTDIR=" + in_quotes(destination.path()) + " " + in_quotes(DRUV_CMAKE_COMMAND) +
                  " --install " + in_quotes(DRUV_BUILD_DIR) + " --prefix /usr > " + in_quotes(log) +
                  " 2>&1"),
            0)
      << read_whole(log);

  std::string usr = destination.path() + "/usr";
  for (const char* program : {"/bin/druv", "/bin/druv-check", "/libexec/druv/druv-command",
                              "/libexec/druv/bin/lgc", "/libexec/druv/bin/optimize",
                              "/libexec/druv/bin/jm", "/libexec/druv/bin/testv",
                              "/libexec/druv/bin/sim"}) {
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
  EXPECT_EQ(shell("test \"$(ls " + in_quotes(destination.path()) + ")\" = \"$(printf 'install.log\\nusr')\""), 0);
  EXPECT_FALSE(is_executable(usr + "/bin/lgc"));

  std::string out = destination.file_path("out");
  std::string err = destination.file_path("err");
  ASSERT_EQ(shell(in_quotes(usr + "/bin/druv-check") + " --version > " + in_quotes(out)), 0);
  EXPECT_EQ(read_whole(out), "druv-check 2.2.0\n");
  EXPECT_EQ(shell(in_quotes(usr + "/bin/druv-check") + " " + in_quotes(usr + "/share/druv/demo") + " > " +
                  in_quotes(out)),
            0);
  EXPECT_EQ(read_whole(out), "druv-check: no findings in 2 files\n");

  EXPECT_EQ(shell("printf 'e\\n' | " + in_quotes(usr + "/bin/druv") + " 2> " + in_quotes(err)), 0);
  EXPECT_EQ(read_whole(err), main_menu() + "Enter Command: ");

  // A compiler run in a copy of the installed demo, with the installed
  // stand-ins as COMSPEC and on PATH.
  Workspace demo;
  ASSERT_EQ(shell("cp " + in_quotes(usr) + "/share/druv/demo/* " + in_quotes(demo.path())), 0);
  EXPECT_EQ(shell("cd " + in_quotes(demo.path()) + " && printf 'c\\ncounter.pld\\n\\n\\ne\\n' | COMSPEC=" +
                  in_quotes(usr + "/libexec/druv/druv-command") + " PATH=" +
                  in_quotes(usr + "/libexec/druv/bin") + ":/usr/bin:/bin " + in_quotes(usr + "/bin/druv") +
                  " 2> " + in_quotes(err)),
            0);
  EXPECT_NE(read_whole(err).find("Command line [lgc -i counter.pld  -o counter.int]"),
            std::string::npos);
  EXPECT_TRUE(demo.exists("counter.int"));
}

}  // namespace
}  // namespace druv_test
