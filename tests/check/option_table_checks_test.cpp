// The checks over an option table, without a file: a table of option
// tables and the findings each gives.
#include "check/option_table_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/bounded_string.h"
#include "check_test_util.h"

namespace druv {
namespace {

struct Table {
  const char* what;
  std::vector<std::string> entries;   // one a slot, from line 2 on
  bool marked;                        // file selection asks the marked entries
  std::vector<std::string> findings;  // "LINE severity kind"
};

FileFindings findings_of(const Table& t) {
  OptionTable table;
  clear_option_table(table);
  SectionFacts facts;
  facts.letter = 'c';
  facts.tag_line = 1;
  facts.marked = t.marked;
  facts.filled = static_cast<int>(t.entries.size());
  for (int slot = 0; slot < facts.filled; ++slot) {
    copy_string(table.entry[slot], t.entries[slot].c_str());
    facts.entry_line[slot] = slot + 2;
    facts.entry_own[slot] = true;
  }
  FileFindings out;
  check_option_table(table, facts, out);
  return out;
}

std::vector<std::string> check(const Table& t) { return short_findings(findings_of(t)); }

TEST(OptionTableChecksTest, EachTableGivesItsFindings) {
  const bool MARKED = true;
  const bool UNMARKED = false;
  Table tables[] = {
      {"sound", {"i -1 input", "o 1 output"}, MARKED, {}},
      {"no i entry", {"o 1 output"}, UNMARKED, {"1 error no-input-entry"}},
      {"no o entry", {"i -1 input"}, MARKED, {"1 warning no-output-entry"}},
      {"unmarked i", {"i 1 input", "o 1 output"}, UNMARKED, {"2 error unmarked-input-entry"}},
      {"count not a digit",
       {"i -1 input", "o 1 output", "v x"},
       MARKED,
       {"4 warning count-not-digit"}},
      {"marked with count 0",
       {"i -1 input", "o 1 output", "d -0 defs"},
       MARKED,
       {"4 warning marked-count-zero"}},
      {"a key twice",
       {"i -1 input", "o 1 output", "o 1 again"},
       MARKED,
       {"4 warning duplicate-key"}},
      {"an empty entry before others",
       {"i -1 input", "", "o 1 output"},
       MARKED,
       {"3 warning empty-entry"}},
      // A mark that asks nothing: the command has no file.
      {"marked, nothing asked",
       {"i -0 input", "o 1 output"},
       MARKED,
       {"1 error asks-nothing", "2 warning marked-count-zero"}},
  };
  for (const Table& t : tables) {
    std::vector<std::string> found = check(t);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, t.findings) << t.what;
  }
}

// A character of the file that a finding quotes is shown, a control
// character in caret notation, so that each finding stays one printable
// line: a count or key of a newline, an escape or a DEL.
TEST(OptionTableChecksTest, QuotedCharactersShowAsPrintableText) {
  struct Case {
    std::string entry;
    const char* shown;
  } cases[] = {
      {"v \n", "count character '^J'"},   {"v \x1b[2J", "count character '^['"},
      {"v \x7f", "count character '^?'"}, {"v \xe9", "count character '\xe9'"},
      {"\r 1 key", "key '^M'"},
  };
  for (const Case& c : cases) {
    std::string twice = c.entry.substr(0, 1) + " 1 again";
    FileFindings out = findings_of({"", {"i -1 input", "o 1 output", c.entry, twice}, true, {}});
    bool quoted = false;
    for (const Finding& finding : out.findings) {
      for (char ch : finding.text) {
        EXPECT_GE(static_cast<unsigned char>(ch), ' ') << finding.text;
        EXPECT_NE(ch, '\x7f') << finding.text;
      }
      if (finding.text.find(c.shown) != std::string::npos) quoted = true;
    }
    EXPECT_TRUE(quoted) << c.shown;
  }
}

// Every kind of finding is told of in the man page, and has its severity.
TEST(FindingKindsTest, EveryKindIsInTheManPage) {
  std::ifstream in(std::string(DRUV_SOURCE_DIR) + "/man/druv-check.1");
  std::stringstream page;
  page << in.rdbuf();
  std::string text = page.str();
  ASSERT_FALSE(text.empty());
  for (const FindingKindInfo& kind : FINDING_KINDS) {
    if (kind.severity == Severity::NOTE) continue;
    std::string troff;  // a '-' is written "\-" there
    for (const char* c = kind.name; *c != '\0'; ++c)
      troff += *c == '-' ? "\\-" : std::string(1, *c);
    EXPECT_NE(text.find(troff), std::string::npos) << kind.name;
  }
}

}  // namespace
}  // namespace druv
