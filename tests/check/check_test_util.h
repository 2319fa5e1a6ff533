// Shared by the druv-check tests: findings as short "LINE severity kind"
// strings, so a table of cases can list what each file must give.
#ifndef DRUV_TESTS_CHECK_CHECK_TEST_UTIL_H_
#define DRUV_TESTS_CHECK_CHECK_TEST_UTIL_H_

#include <string>
#include <vector>

#include "check/findings.h"
#include "fake_platform_test.h"

namespace druv {

// A fixture for the checker CHECK of the file NAME: check(FILE) stores FILE
// under NAME on the fake platform and gives the findings; run_check() checks
// whatever is there.
template <const char* Name, void (*Check)(FileFindings&)>
class FileCheckTest : public FakePlatformTest {
 protected:
  FileFindings check(const std::string& file) {
    fake->files[Name] = file;
    return run_check();
  }

  FileFindings run_check() {
    FileFindings found;
    found.file = Name;
    Check(found);
    return found;
  }
};

inline std::vector<std::string> short_findings(const FileFindings& file, bool notes = false) {
  static const char* const names[] = {"note", "warning", "error"};
  std::vector<std::string> list;
  for (const Finding& f : file.findings) {
    if (f.severity == Severity::NOTE && !notes) continue;
    list.push_back(std::to_string(f.line) + " " + names[static_cast<int>(f.severity)] + " " +
                   f.kind);
  }
  return list;
}

// The finding of KIND as druv-check prints it, or an empty string.
inline std::string printed(const FileFindings& file, const std::string& kind) {
  for (const Finding& f : file.findings) {
    if (f.kind == kind) return format_finding(file.file, f);
  }
  return "";
}

}  // namespace druv

#endif  // DRUV_TESTS_CHECK_CHECK_TEST_UTIL_H_
