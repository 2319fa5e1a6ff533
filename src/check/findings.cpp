#include "check/findings.h"

#include <algorithm>

namespace druv {

namespace {

const char* severity_name(Severity severity) {
  switch (severity) {
    case Severity::NOTE: return "note";
    case Severity::WARNING: return "warning";
    case Severity::ERROR: return "error";
  }
  return "";
}

std::string counted(int count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

void FileFindings::add(long line, Severity severity, const std::string& kind,
                       const std::string& text) {
  // A text that two sections read is told of once.
  for (const Finding& f : findings) {
    if (f.line == line && f.kind == kind && f.text == text) return;
  }
  findings.push_back({line, severity, kind, text});
}

void FileFindings::sort_by_line() {
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
}

int FileFindings::count(Severity severity) const {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                        [severity](const Finding& f) { return f.severity == severity; }));
}

std::string format_finding(const std::string& file, const Finding& finding) {
  std::string place = file + ":";
  if (finding.line > 0) place += std::to_string(finding.line) + ":";
  return place + " " + severity_name(finding.severity) + ": " + finding.text + " [" + finding.kind + "]";
}

void print_findings(std::FILE* out, const std::vector<FileFindings>& files, bool notes) {
  for (const FileFindings& file : files) {
    for (const Finding& finding : file.findings) {
      if (finding.severity == Severity::NOTE && !notes) continue;
      std::fprintf(out, "%s\n", format_finding(file.file, finding).c_str());
    }
  }
  std::fprintf(out, "druv-check: %s\n", summary_line(files).c_str());
}

std::string summary_line(const std::vector<FileFindings>& files) {
  int warnings = 0;
  int errors = 0;
  int files_with_findings = 0;
  for (const FileFindings& file : files) {
    int found = file.count(Severity::WARNING) + file.count(Severity::ERROR);
    warnings += file.count(Severity::WARNING);
    errors += file.count(Severity::ERROR);
    if (found > 0) ++files_with_findings;
  }
  if (warnings + errors == 0) return "no findings in " + counted(static_cast<int>(files.size()), "file");
  std::string counts;
  if (warnings > 0) counts = counted(warnings, "warning");
  if (errors > 0) counts += (counts.empty() ? "" : ", ") + counted(errors, "error");
  return counts + " in " + counted(files_with_findings, "file");
}

}  // namespace druv
