// Runs the built druv-check, and druv beside it on the same files, to show
// that what the checker says is what DRUV does.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "druv_session.h"

namespace druv_test {
namespace {

const std::string DEMO_DIR = std::string(DRUV_SOURCE_DIR) + "/demo";

// No limit on the child's address space.
constexpr rlim_t UNLIMITED = RLIM_INFINITY;

struct CheckResult {
  std::string out;
  std::string err;
  int status = -1;
};

std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs PROGRAM with ARGUMENTS in DIRECTORY, standard input empty, its
// address space limited to ADDRESS_SPACE bytes.
CheckResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& directory, const Workspace& scratch,
                        rlim_t address_space = UNLIMITED) {
  std::string out_path = scratch.file_path(".check-stdout");
  std::string err_path = scratch.file_path(".check-stderr");
  std::vector<std::string> strings{program};
  strings.insert(strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t child = ::fork();
  if (child == 0) {
    int in = ::open("/dev/null", O_RDONLY);
    int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    struct rlimit limit = {address_space, address_space};
    if (in < 0 || out < 0 || err < 0 || ::chdir(directory.c_str()) != 0) ::_exit(126);
    if (address_space != UNLIMITED && ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  CheckResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = read_whole(out_path);
  result.err = read_whole(err_path);
  return result;
}

CheckResult druv_check(const std::vector<std::string>& arguments, const Workspace& workspace,
                       rlim_t address_space = UNLIMITED) {
  return run_program(DRUV_CHECK_BINARY, arguments, workspace.path(), workspace, address_space);
}

// A sound section of five lines.
std::string sound(char letter) {
  return std::string("#") + letter + "\n-i -1 input file.\n=The design!\n-o 1 output file.\n~\n";
}

const std::string SOUND_HELP =
    "#c\nC\n~\n#e\nE\n~\n#h\nH\n~\n#j\nJ\n~\n#o\nO\n~\n#r\nR\n~\n#s\nS\n~\n#t\nT\n~\n";

// A sound section for each of LETTERS, in their order.
std::string sound_sections(const std::string& letters) {
  std::string sections;
  for (char letter : letters) sections += sound(letter);
  return sections;
}

// OPTIONS as the options list file, beside a sound help file.
void write_data_files(const Workspace& workspace, const std::string& options) {
  workspace.write_file("$druvopt.txt", options);
  workspace.write_file("$druvhlp.txt", SOUND_HELP);
}

TEST(DruvCheckEndToEnd, DemoWorkspaceIsClean) {
  Workspace scratch;
  CheckResult result = run_program(DRUV_CHECK_BINARY, {DEMO_DIR}, scratch.path(), scratch);
  EXPECT_EQ(result.out, "druv-check: no findings in 2 files\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

// A '-' in an unmarked entry: the checker says C asks nothing and ends
// without a word, and DRUV does just that.
TEST(DruvCheckEndToEnd, StrayMarkAgreesWithDruv) {
  Workspace workspace;
  write_data_files(workspace, "#c\n-i 1 design-file.\n-o 1 output.\n~\n" + sound_sections("ojts"));
  workspace.write_file("design-file", "");

  CheckResult check = druv_check({}, workspace);
  EXPECT_EQ(check.out,
            "$druvopt.txt:2: error: this '-' is not the file-selection mark (the third character "
            "of an entry), yet it makes DRUV skip \"Specify File: \"; no entry is marked, so "
            "nothing is asked and C ends without a word [stray-mark]\n"
            "$druvopt.txt:2: error: the 'i' entry of #c is not marked: file selection does not "
            "ask for it, so the input file name never reaches the command line; mark it: "
            "\"-i -1 design-file.\" [unmarked-input-entry]\n"
            "druv-check: 2 errors in 1 file\n");
  EXPECT_EQ(check.status, 1);

  SessionResult session = workspace.run("c\n\ne\n");
  EXPECT_EQ(session.err, main_menu() + PROMPT + WAIT + main_menu() + PROMPT);
  EXPECT_EQ(session.status, 0);
  EXPECT_TRUE(workspace.commands_run().empty());
}

// An 'i' entry without the mark: the checker says the name typed at
// "Specify File: " never reaches the command line, and DRUV runs without it.
TEST(DruvCheckEndToEnd, UnmarkedInputEntryAgreesWithDruv) {
  Workspace workspace;
  write_data_files(workspace, "#c\n-i 1 design.\n-o 1 output.\n~\n" + sound_sections("ojts"));
  workspace.write_file("a.pld", "");

  CheckResult check = druv_check({}, workspace);
  EXPECT_EQ(check.out,
            "$druvopt.txt:2: error: the 'i' entry of #c is not marked: file selection asks "
            "\"Specify File: \", but the name typed there never reaches the command line; mark it: "
            "\"-i -1 design.\" [unmarked-input-entry]\n"
            "druv-check: 1 error in 1 file\n");
  EXPECT_EQ(check.status, 1);

  SessionResult session = workspace.run("c\na.pld\n\n\ne\n");
  EXPECT_NE(session.err.find(crlf("Specify File: \nInput File: <No input file specified>\n")),
            std::string::npos);
  EXPECT_EQ(workspace.commands_run(), std::vector<std::string>{"lgc -o a.int"});
}

// A header that is the last word of the file: the checker says C prints
// "Invalid option" and asks "Specify File: ", as DRUV does.
TEST(DruvCheckEndToEnd, HeaderAsLastWordAgreesWithDruv) {
  Workspace workspace;
  write_data_files(workspace, sound_sections("ojts") + "#c\n");

  CheckResult check = druv_check({"."}, workspace);
  EXPECT_EQ(check.out,
            "./$druvopt.txt:21: warning: #c is the last word of the file, which DRUV takes for the "
            "end: C prints \"Invalid option\", asks \"Specify File: \" and has no options to list "
            "[tag-last-word]\n"
            "druv-check: 1 warning in 1 file\n");
  EXPECT_EQ(check.status, 1);

  SessionResult session = workspace.run("c\n\n\ne\n");
  EXPECT_EQ(session.err, main_menu() + PROMPT + "Invalid option" + crlf("\nSpecify File: ") + WAIT +
                             main_menu() + PROMPT);
}

// A section without '~' runs into the next: the checker names the sections
// it reads through, and DRUV's option list shows their entries.
TEST(DruvCheckEndToEnd, SectionWithoutTildeAgreesWithDruv) {
  Workspace workspace;
  write_data_files(workspace,
                   sound_sections("ojt") + "#c\n-i -1 in.\n-x 0 extra.\n#s\n-o 1 out.\n");
  workspace.write_file("a.pld", "");

  CheckResult check = druv_check({workspace.path()}, workspace);
  std::string file = workspace.path() + "/$druvopt.txt";
  EXPECT_EQ(check.out,
            file +
                ":16: error: #c has no '~': DRUV reads on to the end of the file, through #s "
                "(line 19), and O at the execute prompt lists nothing [no-tilde]\n" +
                file +
                ":19: error: #s has no 'i' entry: the input file name never reaches the "
                "command line [no-input-entry]\n" +
                file +
                ":19: error: #s has no '~': DRUV reads on to the end of the file and O at "
                "the execute prompt lists nothing [no-tilde]\n"
                "druv-check: 3 errors in 1 file\n");

  // C takes the entry of S's section: the command line carries -o.  O at
  // the execute prompt lists nothing and comes back to the same screen.
  SessionResult session = workspace.run("c\na.pld\no\n\n\ne\n");
  EXPECT_EQ(session.err.find("Available Options"), std::string::npos);
  EXPECT_EQ(workspace.commands_run(), std::vector<std::string>{"lgc -i a.pld  -o a.int"});
}

TEST(DruvCheckEndToEnd, MissingFilesAreFindings) {
  Workspace workspace;
  CheckResult check = druv_check({}, workspace);
  EXPECT_EQ(
      check.out,
      "$druvopt.txt: warning: no options list file: every tool asks \"Specify File: \", and O "
      "at the execute prompt asks for the whole command line [no-file]\n"
      "$druvhlp.txt: warning: no help file: H asks for a drive and looks for druvhelp.txt "
      "there [no-file]\n"
      "druv-check: 2 warnings in 2 files\n");
  EXPECT_EQ(check.status, 1);
}

TEST(DruvCheckEndToEnd, VerboseAddsNotes) {
  Workspace workspace;
  write_data_files(workspace, sound_sections("cojts"));
  CheckResult check = druv_check({"-v"}, workspace);
  EXPECT_EQ(check.status, 0);
  EXPECT_NE(check.out.find("$druvopt.txt:1: note: section #c starts here: 2 entries, ends at the "
                           "'~' on line 5 [section]\n"),
            std::string::npos);
  EXPECT_NE(check.out.find("$druvhlp.txt:22: note: section #t starts here, ends at the '~' on "
                           "line 24; H on T shows 1 page [section]\n"),
            std::string::npos);
  EXPECT_EQ(check.out.substr(check.out.rfind("druv-check:")),
            "druv-check: no findings in 2 files\n");
}

#if defined(__SANITIZE_ADDRESS__)
#define DRUV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DRUV_ADDRESS_SANITIZER 1
#endif
#endif

// The checker needs about 6 MB of address space for a file of any size;
// keeping a 50 MB file's words or characters would need hundreds.
constexpr rlim_t CHECK_ADDRESS_SPACE = 32 * 1024 * 1024;
constexpr std::size_t HUGE_TEXT_SIZE = 50 * 1024 * 1024;

// LINE over and over, HUGE_TEXT_SIZE characters or a little less.
std::string huge_text(const std::string& line) {
  std::string text;
  text.reserve(HUGE_TEXT_SIZE);
  while (text.size() + line.size() <= HUGE_TEXT_SIZE) text += line;
  return text;
}

// The tag-upper-case findings that the checker prints for COUNT lines with
// a "#C" from line FIRST of FILE on: the first 100, then how many more.
std::string upper_case_tags(const std::string& file, const char* term, long first, long count) {
  constexpr long KEPT = 100;
  std::string lines;
  for (long line = first; line < first + KEPT; ++line) {
    lines += file + ":" + std::to_string(line) +
             ": warning: #C... never starts a section: " + term +
             "s are told by the lower-case letter, #c [tag-upper-case]\n";
  }
  return lines + file + ":" + std::to_string(first + KEPT) +
         ": warning: " + std::to_string(count - KEPT) +
         " more findings of this kind from this line on are not shown [tag-upper-case]\n";
}

// A 50 MB description and a 50 MB help page with a finding on every line:
// the checker keeps the first findings of a kind and counts the rest.
TEST(DruvCheckEndToEnd, HugeFilesInBoundedMemory) {
#ifdef DRUV_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer reserves far more address space than the limit";
#endif
  const std::string line = "Text of the page, #C on each line.\n";
  const std::string text = huge_text(line);
  const long text_lines = static_cast<long>(text.size() / line.size());
  Workspace workspace;
  // The description starts on line 24, the help page on line 23.  Each is
  // last in its file, so that the search for each other tag stops before it.
  workspace.write_file("$druvopt.txt", sound('o') + sound('j') + sound('t') + sound('s') +
                                           "#c\n-i -1 in.\n-o 1 out.\n=" + text + "!\n~\n");
  workspace.write_file("$druvhlp.txt",
                       SOUND_HELP.substr(std::string("#c\nC\n~\n").size()) + "#c\n" + text + "~\n");

  CheckResult check = druv_check({}, workspace, CHECK_ADDRESS_SPACE);
  EXPECT_EQ(check.out, "$druvopt.txt:24: warning: description is " + std::to_string(text.size()) +
                           " characters long: DRUV keeps the first 79 [text-too-long]\n" +
                           upper_case_tags("$druvopt.txt", "header", 24, text_lines) +
                           upper_case_tags("$druvhlp.txt", "tag", 23, text_lines) + "druv-check: " +
                           std::to_string(2 * text_lines + 1) + " warnings in 2 files\n");
  EXPECT_EQ(check.err, "");
  EXPECT_EQ(check.status, 1);
}

TEST(DruvCheckEndToEnd, ArgumentsAndExitStatus) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string out_start;
    std::string err;
  } cases[] = {
      {{"--version"}, 0, "druv-check " DRUV_VERSION "\n", ""},
      {{"-h"}, 0, "Usage: druv-check [-v] [DIR]\n", ""},
      {{"--help"}, 0, "Usage: druv-check [-v] [DIR]\n", ""},
      {{"/nonexistent/druv"}, 2, "", "druv-check: /nonexistent/druv: no such directory\n"},
      {{"$druvopt.txt"}, 2, "", "druv-check: $druvopt.txt: no such directory\n"},
      {{"-x"}, 2, "", "druv-check: unknown option '-x'\nTry 'druv-check --help'.\n"},
      {{".", "."}, 2, "", "druv-check: more than one directory given\nTry 'druv-check --help'.\n"},
  };
  Workspace workspace;
  workspace.write_file("$druvopt.txt", "");
  for (const Case& c : cases) {
    CheckResult result = druv_check(c.arguments, workspace);
    EXPECT_EQ(result.status, c.status) << c.arguments[0];
    EXPECT_EQ(result.out.substr(0, c.out_start.size()), c.out_start) << c.arguments[0];
    if (c.out_start.empty()) {
      EXPECT_EQ(result.out, "") << c.arguments[0];
    }
    EXPECT_EQ(result.err, c.err) << c.arguments[0];
  }
}

}  // namespace
}  // namespace druv_test
