// druv-check: tells the author of DRUV's options list file and help file,
// line by line, what DRUV will make of them.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "check/check_file_system.h"
#include "check/findings.h"
#include "check/help_check.h"
#include "check/options_check.h"
#include "menu/help_viewer.h"
#include "options/options_reader.h"

namespace {

// Callers see these as the exit status and USAGE spells the numbers out, so change both together.
constexpr int NO_FINDINGS = 0;
constexpr int FINDINGS = 1;
constexpr int CANNOT_RUN = 2;

constexpr char USAGE[] =
    "Usage: druv-check [-v] [DIR]\n"
    "Checks the options list file $druvopt.txt and the help file $druvhlp.txt in\n"
    "DIR (default: the current directory) and tells, line by line, what DRUV\n"
    "will make of them.\n"
    "\n"
    "  -v, --verbose  also tell where each section starts and how long it is\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Exit status: 0 no findings, 1 findings, 2 the check could not run.\n";

struct Arguments {
  std::string directory;  // empty: the current directory
  bool verbose = false;
};

// Never returns, which is why parse_arguments can call it in the middle of a branch and need not
// handle what comes after.
[[noreturn]] void usage_error(const std::string& message) {
  std::fprintf(stderr, "druv-check: %s\nTry 'druv-check --help'.\n", message.c_str());
  std::exit(CANNOT_RUN);
}

// Options and the directory may come in any order. Only the first "--" ends the options, so "--
// -v" checks a directory named "-v". Help and version exit as soon as they are met, so a mistake
// after them goes unnoticed, while one before them is reported.
Arguments parse_arguments(int argc, char** argv) {
  Arguments arguments;
  bool directory_given = false;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (!options_ended && argument == "--") {
      options_ended = true;
    } else if (!options_ended && (argument == "-h" || argument == "--help")) {
      std::fputs(USAGE, stdout);
      std::exit(NO_FINDINGS);
    } else if (!options_ended && argument == "--version") {
      std::printf("druv-check %s\n", DRUV_VERSION);
      std::exit(NO_FINDINGS);
    } else if (!options_ended && (argument == "-v" || argument == "--verbose")) {
      // A lone "-" is too short for the test that follows and is taken as a directory name.
      arguments.verbose = true;
    } else if (!options_ended && argument.size() > 1 && argument[0] == '-') {
      usage_error("unknown option '" + argument + "'");
    } else if (directory_given) {
      usage_error("more than one directory given");
    } else {
      arguments.directory = argument;
      directory_given = true;
      // An empty name is refused because an empty directory stands for "none given" in Arguments.
      if (argument.empty()) usage_error("the directory name is empty");
    }
  }
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments = parse_arguments(argc, argv);
  druv::FileSystem& machine = druv::system_file_system();
  // The "." serves this test and its message only. The empty name is what goes on below, so
  // findings begin with the plain file name and not with "./".
  std::string directory = arguments.directory.empty() ? "." : arguments.directory;
  // Without this test a mistyped directory would look like one whose two files are missing, and
  // end with status 1 instead of 2.
  if (!machine.is_directory(directory.c_str())) {
    std::fprintf(stderr, "druv-check: %s: no such directory\n", directory.c_str());
    return CANNOT_RUN;
  }
  // DRUV's readers open files and write nothing: druv-check needs no more.
  druv::CheckFileSystem files_checked(arguments.directory, machine);
  // This has to come before the two checks, whose readers open their files by bare name. The
  // object is a local of main and so lasts until they are done.
  druv::set_file_system(&files_checked);

  std::vector<druv::FileFindings> files(2);
  files[0].file = druv::path_in_directory(arguments.directory, druv::OPTIONS_FILE_NAME);
  druv::check_options_file(files[0]);
  files[1].file = druv::path_in_directory(arguments.directory, druv::HELP_FILE_NAME);
  druv::check_help_file(files[1]);

  druv::print_findings(stdout, files, arguments.verbose);
  // Notes are left out of the sum, so -v never changes the exit status.
  long found = 0;
  for (const druv::FileFindings& file : files) {
    found += file.count(druv::Severity::WARNING) + file.count(druv::Severity::ERROR);
  }
  return found > 0 ? FINDINGS : NO_FINDINGS;
}
