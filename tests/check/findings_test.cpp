#include "check/findings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace druv {
namespace {

// The listed findings as "LINE kind text".
std::vector<std::string> listed(const FileFindings& file) {
  std::vector<std::string> list;
  for (const Finding& f : file.listed())
    list.push_back(std::to_string(f.line) + " " + f.kind + " " + f.text);
  return list;
}

std::vector<std::string> kept_lines(long first, long last, const std::string& kind) {
  std::vector<std::string> list;
  for (long line = first; line <= last; ++line)
    list.push_back(std::to_string(line) + " " + kind + " t");
  return list;
}

// Past KEPT_PER_KIND of one kind, the findings that come first by line are
// kept, whatever order they were added in, and the rest are counted.
TEST(FileFindingsTest, KeepsTheFirstOfEachKindByLineAndCountsTheRest) {
  const long kept = KEPT_PER_KIND;
  FileFindings file{"f", {}};
  for (long line = kept + 10; line >= 1; --line) file.add(line, FindingKind::TEXT_TOO_LONG, "t");
  file.add(12, FindingKind::STRAY_MARK, "t");
  file.add(3, FindingKind::TEXT_TOO_LONG, "t");  // the same as a kept one
  file.sort_by_line();

  std::vector<std::string> expected = kept_lines(1, kept, "text-too-long");
  expected.insert(expected.begin() + 12, "12 stray-mark t");
  expected.push_back(
      std::to_string(kept + 1) +
      " text-too-long 10 more findings of this kind from this line on are not shown");
  EXPECT_EQ(listed(file), expected);
  EXPECT_EQ(file.count(Severity::WARNING), kept + 10);
  EXPECT_EQ(file.count(Severity::ERROR), 1);
  EXPECT_EQ(summary_line({file}), std::to_string(kept + 10) + " warnings, 1 error in 1 file");
}

// On one line, the findings added first are the ones kept.
TEST(FileFindingsTest, OnOneLineTheFirstAddedAreKept) {
  FileFindings file{"f", {}};
  for (int i = 0; i < KEPT_PER_KIND; ++i)
    file.add(7, FindingKind::TEXT_TOO_LONG, std::to_string(i));
  file.add(7, FindingKind::TEXT_TOO_LONG, "late");
  EXPECT_EQ(
      format_finding("f", file.listed().back()),
      "f:7: warning: 1 more finding of this kind from this line on is not shown [text-too-long]");

  file.add(2, FindingKind::TEXT_TOO_LONG, "early");
  file.sort_by_line();
  std::vector<std::string> list = listed(file);
  ASSERT_EQ(list.size(), static_cast<std::size_t>(KEPT_PER_KIND + 1));
  EXPECT_EQ(list.front(), "2 text-too-long early");
  EXPECT_EQ(list[KEPT_PER_KIND - 1], "7 text-too-long " + std::to_string(KEPT_PER_KIND - 2));
  EXPECT_EQ(list.back(),
            "7 text-too-long 2 more findings of this kind from this line on are not shown");
}

}  // namespace
}  // namespace druv
