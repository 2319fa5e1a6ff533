/*
 * Gathers the findings of a data file and turns them into the printed report. add() keeps the
 * findings with the lowest lines of each kind and only tallies the rest, count() sums both, and
 * listed() makes one extra line of each kind's dropped ones. print_findings() writes those lists
 * and then the summary. The tallies must agree with the findings vector, so findings have to go in
 * through add().
 */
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

std::string counted(long count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// The sort is stable so that findings on the same line stay in the order they were added;
// drop_last_kept and listed rely on this.
void sort_lines(std::vector<Finding>& findings) {
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
}

}  // namespace

// The reference points into the tallies vector, so it holds only until another kind is added.
KindTally& FileFindings::tally_of(const std::string& kind, Severity severity) {
  for (KindTally& tally : tallies) {
    if (tally.kind == kind) return tally;
  }
  tallies.push_back({kind, severity});
  return tallies.back();
}

void FileFindings::drop(KindTally& tally, long line) {
  // Findings need not arrive in line order, so the lowest line is sought. The test for zero is
  // needed because first_dropped_line starts at 0, which no line would be below.
  if (tally.dropped == 0 || line < tally.first_dropped_line) tally.first_dropped_line = line;
  ++tally.dropped;
}

// Drops the kept finding of TALLY's kind that the sort puts last.
void FileFindings::drop_last_kept(KindTally& tally) {
  // The size of the vector means "none found yet". At least one finding of the kind must be kept,
  // or the erase below would be given the end; add() calls this only when KEPT_PER_KIND are.
  std::size_t last = findings.size();
  tally.last_kept_line = 0;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    if (findings[i].kind != tally.kind) continue;
    // With ">=" the later of two findings on the same line is chosen, the one the stable sort puts
    // last.
    if (last == findings.size() || findings[i].line >= findings[last].line) last = i;
  }
  drop(tally, findings[last].line);
  findings.erase(findings.begin() + static_cast<std::ptrdiff_t>(last));
  --tally.kept;
  // The next highest line is not stored anywhere, so it is looked up among those that remain.
  for (const Finding& f : findings) {
    if (f.kind == tally.kind) tally.last_kept_line = std::max(tally.last_kept_line, f.line);
  }
}

void FileFindings::add(long line, FindingKind found, const std::string& text) {
  const std::string kind = info_of(found).name;
  Severity severity = info_of(found).severity;
  KindTally& tally = tally_of(kind, severity);
  // The common case on a huge file: past the kept ones, nothing to compare.
  if (tally.kept == KEPT_PER_KIND && line > tally.last_kept_line) {
    // Beyond the last kept line no kept finding can be the same as this one. On an equal line one
    // can, so that case goes through the comparison below first.
    drop(tally, line);
    return;
  }
  // A text that two sections read is told of once.
  for (const Finding& f : findings) {
    if (f.line == line && f.kind == kind && f.text == text) return;
  }
  if (tally.kept == KEPT_PER_KIND) {
    if (line >= tally.last_kept_line) {
      drop(tally, line);
      return;
    }
    drop_last_kept(tally);
  }
  findings.push_back({line, severity, kind, text});
  ++tally.kept;
  tally.last_kept_line = std::max(tally.last_kept_line, line);
}

void FileFindings::sort_by_line() { sort_lines(findings); }

long FileFindings::count(Severity severity) const {
  long found = std::count_if(findings.begin(), findings.end(),
                             [severity](const Finding& f) { return f.severity == severity; });
  for (const KindTally& tally : tallies) {
    if (tally.severity == severity) found += tally.dropped;
  }
  return found;
}

std::vector<Finding> FileFindings::listed() const {
  std::vector<Finding> list = findings;
  for (const KindTally& tally : tallies) {
    if (tally.dropped == 0) continue;
    bool one = tally.dropped == 1;
    list.push_back({tally.first_dropped_line, tally.severity, tally.kind,
                    std::to_string(tally.dropped) + (one ? " more finding" : " more findings") +
                        " of this kind from this line on " + (one ? "is" : "are") + " not shown"});
  }
  sort_lines(list);
  return list;
}

std::string format_finding(const std::string& file, const Finding& finding) {
  std::string place = file + ":";
  if (finding.line > 0) place += std::to_string(finding.line) + ":";
  return place + " " + severity_name(finding.severity) + ": " + finding.text + " [" + finding.kind +
         "]";
}

void print_findings(std::FILE* out, const std::vector<FileFindings>& files, bool notes) {
  for (const FileFindings& file : files) {
    for (const Finding& finding : file.listed()) {
      if (finding.severity == Severity::NOTE && !notes) continue;
      std::fprintf(out, "%s\n", format_finding(file.file, finding).c_str());
    }
  }
  std::fprintf(out, "druv-check: %s\n", summary_line(files).c_str());
}

std::string summary_line(const std::vector<FileFindings>& files) {
  long warnings = 0;
  long errors = 0;
  // Files with notes alone are not counted here, whereas the "no findings" text gives the number
  // of all files.
  long files_with_findings = 0;
  for (const FileFindings& file : files) {
    long found = file.count(Severity::WARNING) + file.count(Severity::ERROR);
    warnings += file.count(Severity::WARNING);
    errors += file.count(Severity::ERROR);
    if (found > 0) ++files_with_findings;
  }
  if (warnings + errors == 0)
    return "no findings in " + counted(static_cast<long>(files.size()), "file");
  std::string counts;
  if (warnings > 0) counts = counted(warnings, "warning");
  if (errors > 0) counts += (counts.empty() ? "" : ", ") + counted(errors, "error");
  return counts + " in " + counted(files_with_findings, "file");
}

}  // namespace druv
