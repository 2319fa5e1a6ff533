// Fuzzes druv-check's scans of the options list file and the help file:
// any bytes as "$druvopt.txt" and "$druvhlp.txt" among the files of the
// input (HEAD is not read).  Every finding is one line, of a known kind and
// its severity, on a line of its file; the check closes what it opens and
// finds the same again on a second run; and the pages it says H shows are
// the pages the help viewer shows.
#include <cstdio>
#include <string>
#include <vector>

#include "check/findings.h"
#include "check/help_check.h"
#include "check/options_check.h"
#include "console/console_input.h"
#include "fuzz_input.h"
#include "menu/help_viewer.h"
#include "options/options_reader.h"
#include "state/shell_state.h"

using namespace druv;
using namespace druv_fuzz;

namespace {

// The lines of the file named NAME in FAKE, as its line numbers count them.
long lines_of(const FakePlatform& fake, const char* name) {
  auto file = fake.files.find(name);
  if (file == fake.files.end()) return 0;
  long newlines = 0;
  for (char c : file->second) newlines += c == '\n';
  return newlines + 1;
}

bool known_kind(const Finding& finding) {
  for (const FindingKindInfo& info : FINDING_KINDS) {
    if (finding.kind == info.name) return finding.severity == info.severity;
  }
  return false;
}

bool one_printable_line(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < ' ') return false;
  }
  return true;
}

// Both files checked on FAKE, each finding as druv-check prints it, notes
// included.
std::vector<std::string> check_files(FakePlatform& fake) {
  std::vector<FileFindings> files(2);
  files[0].file = OPTIONS_FILE_NAME;
  check_options_file(files[0]);
  files[1].file = HELP_FILE_NAME;
  check_help_file(files[1]);
  std::vector<std::string> printed;
  for (const FileFindings& file : files) {
    long last_line = lines_of(fake, file.file.c_str());
    for (const KindTally& tally : file.tallies) {
      check(tally.kept <= KEPT_PER_KIND, "at most KEPT_PER_KIND findings of a kind are kept");
    }
    for (const Finding& finding : file.listed()) {
      check(known_kind(finding), "a finding is of a known kind, with its severity");
      check(finding.line >= 0 && finding.line <= last_line, "a finding is on a line of its file");
      std::string line = format_finding(file.file, finding);
      check(one_printable_line(line), "a finding prints as one line");
      printed.push_back(line);
    }
  }
  check(fake.open_files == 0, "the check closes every file it opens");
  return printed;
}

// The pages H on LETTER shows, answered with return at every pause, or 0
// when it says there is no help for it.
long pages_shown(const FakeSetup& setup, int letter) {
  FakeSetup answered = setup;
  long newlines = 0;
  for (const auto& file : setup.files) {
    for (char c : file.second) newlines += c == '\n';
  }
  std::string input = std::string(1, static_cast<char>(letter)) + "\n";
  answered.input =
      input + std::string(static_cast<std::size_t>(newlines) / HELP_PAGE_LINES + 2, '\n');
  FakePlatform viewer(answered);
  install_machine(&viewer, &viewer);
  int status = run_program([] { show_help(); });
  check(status == -1, "the help viewer returns, given an answer at every pause");
  // The text shown starts with the character that ends the tag.
  if (viewer.output == "\r\nHelp on what command: No help message for this command") return 0;
  return static_cast<long>(viewer.input_consumed() - input.size()) + 1;
}

// The pages the note of LETTER's section says H shows, or 0 for no note.
long pages_noted(const std::vector<std::string>& printed, int letter) {
  const std::string start = std::string(HELP_FILE_NAME) + ":";
  const std::string section =
      "section #" + std::string(1, static_cast<char>(letter)) + " starts here";
  for (const std::string& line : printed) {
    if (line.compare(0, start.size(), start) != 0 || line.find(section) == std::string::npos)
      continue;
    std::size_t shows = line.find(" shows ");
    long pages = 0;
    if (shows != std::string::npos) std::sscanf(line.c_str() + shows, " shows %ld", &pages);
    return pages;
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input = parse_fuzz_input(data, size);
  FakePlatform fake;
  install_files(fake, input);
  install_machine(&fake, &fake);
  clear_shell_state();

  std::vector<std::string> printed = check_files(fake);
  check(check_files(fake) == printed, "a second check finds the same");
  check(fake.output.empty() && fake.executed.empty() && fake.deleted.empty(),
        "the check writes nothing to the console, runs nothing and deletes nothing");

  if (fake.files.count(HELP_FILE_NAME) != 0) {
    for (const char* letter = HELP_LETTERS; *letter != '\0'; ++letter) {
      check(pages_noted(printed, *letter) == pages_shown(fake.setup(), *letter),
            "the pages the check tells of are the pages H shows");
    }
  }
  install_machine(nullptr, nullptr);
  return 0;
}
