// What druv-check finds in a data file, and how it prints it: one line per
// finding in the form FILE:LINE: warning: TEXT [kind].
#ifndef DRUV_CHECK_FINDINGS_H_
#define DRUV_CHECK_FINDINGS_H_

#include <cstdio>
#include <string>
#include <vector>

#include "check/finding_kinds.h"

namespace druv {

// A file can hold millions of findings of one kind: the first ones by line
// are kept, and the rest only counted, so memory stays bounded.  No kind
// that the option table bounds (5 sections of 20 entries) reaches it.
constexpr int KEPT_PER_KIND = 100;

struct Finding {
  long line;  // 0 when the finding is about the file as a whole
  Severity severity;
  std::string kind;  // its name
  std::string text;
};

// How many findings of one kind were added, and which of them are kept.
struct KindTally {
  std::string kind;
  Severity severity;
  int kept = 0;
  long last_kept_line = 0;
  long dropped = 0;
  long first_dropped_line = 0;
};

struct FileFindings {
  std::string file;               // as shown in front of each line
  std::vector<Finding> findings;  // at most KEPT_PER_KIND of each kind
  std::vector<KindTally> tallies = {};

  // Adds the finding unless the same one is kept already.  Past
  // KEPT_PER_KIND of its kind, the one with the last line is dropped.
  void add(long line, FindingKind kind, const std::string& text);
  // The findings in the order of their lines, the file's own first.
  void sort_by_line();
  // Kept and dropped alike.
  long count(Severity severity) const;
  // The kept findings by line, each kind with dropped ones followed by a
  // line that says how many more there are.
  std::vector<Finding> listed() const;

 private:
  KindTally& tally_of(const std::string& kind, Severity severity);
  void drop(KindTally& tally, long line);
  void drop_last_kept(KindTally& tally);
};

// "FILE:LINE: warning: TEXT [kind]", without the line end.
std::string format_finding(const std::string& file, const Finding& finding);

// Prints the findings of FILES to OUT, notes only when NOTES is set, then
// the summary line.
void print_findings(std::FILE* out, const std::vector<FileFindings>& files, bool notes);

// "3 warnings, 1 error in 2 files", or "no findings in 2 files".
std::string summary_line(const std::vector<FileFindings>& files);

}  // namespace druv

#endif  // DRUV_CHECK_FINDINGS_H_
