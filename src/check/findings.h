// What druv-check finds in a data file, and how it prints it: one line per
// finding in the form FILE:LINE: warning: TEXT [kind].
#ifndef DRUV_CHECK_FINDINGS_H_
#define DRUV_CHECK_FINDINGS_H_

#include <cstdio>
#include <string>
#include <vector>

namespace druv {

// Notes say what DRUV makes of a sound file; they are not findings.
enum class Severity { NOTE, WARNING, ERROR };

struct Finding {
  long line;  // 0 when the finding is about the file as a whole
  Severity severity;
  std::string kind;
  std::string text;
};

struct FileFindings {
  std::string file;  // as shown in front of each line
  std::vector<Finding> findings;

  // Adds the finding unless the same one is there already.
  void add(long line, Severity severity, const std::string& kind, const std::string& text);
  // The findings in the order of their lines, the file's own first.
  void sort_by_line();
  int count(Severity severity) const;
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
