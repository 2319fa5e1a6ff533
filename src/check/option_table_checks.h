// The checks over a tool's option table as DRUV fills it for file
// selection: counts, marks, keys, the empty entry that ends the list, what
// file selection asks, and whether the file names reach the command line.
// They read no file: the table and what is known of the section's entries
// go in, findings come out.
#ifndef DRUV_CHECK_OPTION_TABLE_CHECKS_H_
#define DRUV_CHECK_OPTION_TABLE_CHECKS_H_

#include "check/findings.h"
#include "options/options_reader.h"
#include "state/option_table.h"

namespace druv {

// What is known of a section beyond the table DRUV filled from it.
struct SectionFacts {
  int letter = 0;
  long tag_line = 0;
  bool marked = false;                 // file selection asks the marked entries
  int filled = 0;                      // slots the section filled
  long entry_line[OPTION_SLOTS] = {};  // where each slot's entry starts
  bool entry_cut[OPTION_SLOTS] = {};   // DRUV kept only the first 79 characters
  bool entry_own[OPTION_SLOTS] = {};   // in the section's own text, before another tag
  bool stray_mark = false;             // a stored entry holds a '-' that is no mark
  long stray_line = 0;
};

void check_option_table(const OptionTable& table, const SectionFacts& facts, FileFindings& out);

}  // namespace druv

#endif  // DRUV_CHECK_OPTION_TABLE_CHECKS_H_
