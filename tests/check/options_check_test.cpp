/*
 * Feeds option files to the checker and compares what it finds, first by line, severity and kind,
 * then by the printed text. The helpers put C's section among sound sections of the other four
 * tools, since a tool without a section would add a finding of its own. They also fix the line
 * numbers, as each sound section takes five lines. The last test puts an entry in the shell's
 * option table and looks for it again after a check.
 */
#include "check/options_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/bounded_string.h"
#include "check_test_util.h"
#include "fake_platform_test.h"
#include "state/shell_state.h"
#include "options/options_reader.h"

namespace druv {
namespace {

// A sound section of five lines.
std::string sound(char letter) {
  // The `i` entry has to be marked, by the '-' before its count, and an `o` entry has to be there;
  // without either the section would give findings itself.
  return std::string("#") + letter + "\n-i -1 input file.\n=The design!\n-o 1 output file.\n~\n";
}

// C's section first, then sound sections of the other tools: only C's trap shows.
std::string with_others(const std::string& c_section) {
  return c_section + sound('o') + sound('j') + sound('t') + sound('s');
}

// Sound sections of the other tools on lines 1 to 20, then TAIL from line 21.
std::string others_then(const std::string& tail) {
  // This order is for cases where C must be last, so that an unclosed section or entry meets the
  // end of the file and not another tool's header.
  return sound('o') + sound('j') + sound('t') + sound('s') + tail;
}

// Twenty entries with distinct keys, none of them i or o.
std::string twenty_entries() {
  std::string entries;
  // Callers put the i and o entries in front of these, and a repeated key would add a
  // duplicate-key finding.
  for (char key : std::string("abcdefghjklmnpqrstu") + "v")
    entries += std::string("-") + key + " 0 flag.\n";
  return entries;
}

using OptionsCheckTest = FileCheckTest<OPTIONS_FILE_NAME, check_options_file>;

TEST_F(OptionsCheckTest, EachTrapIsFoundAtItsLine) {
  struct Case {
    const char* what;
    // After the Ctrl-Z stands an upper-case header that must give no finding, so the checker has
    // to stop at that character. The escape \x1a ends at the '#', which is not a hex digit.
    std::string file;
    // The lists are compared unsorted, so findings on one line must also be given in the checker's
    // order.
    std::vector<std::string> findings;
  } cases[] = {
      {"sound file", with_others(sound('c')), {}},
      {"CR LF and a Ctrl-Z", crlf(with_others(sound('c'))) + "\x1a#C -x", {}},
      {"description over two lines",
       with_others("#c\n-i -1 in.\n=The design,\nsuch as a.pld!\n-o 1 out.\n~\n"),
       {}},
      {"'-' in an entry beside a marked one",
       with_others("#c\n-i -1 design-file.\n-o 1 out.\n~\n"),
       {}},
      {"empty entry at the end", with_others("#c\n-i -1 in.\n-o 1 out.\n-.\n~\n"), {}},

      {"no section", others_then(""), {"0 warning no-section"}},
      {"upper-case header",
       with_others("#C\n-i -1 in.\n-o 1 out.\n~\n"),
       {"0 warning no-section", "1 warning tag-upper-case"}},
      {"header as the last word", others_then("#c\n"), {"21 warning tag-last-word"}},
      {"header as the last word, no line end", others_then("#c"), {"21 warning tag-last-word"}},
      {"header inside an entry",
       with_others("#c\n-i -1 in, not #o.\n-o 1 out.\n~\n"),
       {"2 error no-input-entry", "2 warning tag-in-text", "5 warning tag-unused"}},
      {"header inside a description",
       with_others("#c\n-i -1 in.\n=not #o!\n-o 1 out.\n~\n"),
       {"3 error no-input-entry", "3 warning tag-in-text", "6 warning tag-unused"}},
      {"header inside another section",
       with_others("#c\n-o 1 out.\n#o\n-i -1 in.\n-o 1 out.\n~\n"),
       {"3 warning tag-in-section", "7 warning tag-unused"}},
      {"header used twice", with_others(sound('c') + "#c again\n"), {"6 warning tag-unused"}},
      {"no '~'", others_then("#c\n-i -1 in.\n-o 1 out.\n"), {"21 error no-tilde"}},
      {"no '~' before another section",
       sound('o') + sound('j') + sound('t') +
           "#c\n-i -1 in.\n-o 1 out.\n#s\n-i -1 in.\n-o 1 out.\n",
       {"16 error no-tilde", "19 error no-tilde"}},

      {"entry without '.'",
       with_others("#c\n-i -1 in\n-o 1 out.\n~\n"),
       {"1 warning no-output-entry", "2 warning entry-runs-on"}},
      {"entry cut off by the end of the file",
       others_then("#c\n-i -1 in.\n-o 1 out\n"),
       {"21 error no-tilde", "23 warning entry-runs-on"}},
      {"description without '!'",
       with_others("#c\n-i -1 in.\n=The design\n-o 1 out.\n=Output!\n~\n"),
       {"1 warning no-output-entry", "3 warning description-runs-on"}},
      {"'-' inside an unmarked entry",
       with_others("#c\n-i 1 design-file.\n-o 1 out.\n~\n"),
       {"2 error stray-mark", "2 error unmarked-input-entry"}},
      {"'-' on an entry's second line",
       with_others("#c\n-i 1 design\nfile-name.\n-o 1 out.\n~\n"),
       {"2 error unmarked-input-entry", "3 error stray-mark"}},
      {"more than 20 entries",
       with_others("#c\n-i -1 in.\n-o 1 out.\n" + twenty_entries() + "~\n"),
       {"22 warning too-many-entries"}},
      {"entry past 79 characters",
       with_others("#c\n-i -1 in.\n-o 1 out.\n-x 0 " + std::string(80, 'a') + ".\n~\n"),
       {"4 warning text-too-long"}},
      {"description past 79 characters",
       with_others("#c\n-i -1 in.\n=" + std::string(80, 'a') + "!\n-o 1 out.\n~\n"),
       {"3 warning text-too-long"}},
      {"description before the first entry",
       with_others("#c\n=orphan!\n-i -1 in.\n-o 1 out.\n~\n"),
       {"2 warning description-without-entry"}},
      {"second description",
       with_others("#c\n-i -1 in.\n=one!\n=two!\n-o 1 out.\n~\n"),
       {"4 warning description-replaced"}},
      {"count not a digit",
       with_others("#c\n-i -1 in.\n-o 1 out.\n-L Listing.\n~\n"),
       {"4 warning count-not-digit"}},
      {"marked entry with count 0",
       with_others("#c\n-i -1 in.\n-o 1 out.\n-x -0 flag.\n~\n"),
       {"4 warning marked-count-zero"}},
      {"only marked entry with count 0",
       with_others("#c\n-i -0 in.\n-o 1 out.\n~\n"),
       {"1 error asks-nothing", "2 warning marked-count-zero"}},
      {"two entries with one key",
       with_others("#c\n-i -1 in.\n-o 1 out.\n-o 1 again.\n~\n"),
       {"4 warning duplicate-key"}},
      {"empty entry ends the list",
       with_others("#c\n-i -1 in.\n-.\n-o 1 out.\n~\n"),
       {"3 warning empty-entry"}},
      {"no 'i' entry", with_others("#c\n-o 1 out.\n~\n"), {"1 error no-input-entry"}},
      {"unmarked 'i' entry",
       with_others("#c\n-o 1 out.\n-i 1 in.\n~\n"),
       {"3 error unmarked-input-entry"}},
      {"unmarked 'i' entry beside a marked one",
       with_others("#c\n-i 1 in.\n-o 1 out.\n-v -1 vectors.\n~\n"),
       {"2 error unmarked-input-entry"}},
      {"unmarked 'i' entry, no 'o' entry",
       with_others("#c\n-i 1 in.\n~\n"),
       {"1 warning no-output-entry", "2 error unmarked-input-entry"}},
      {"no 'o' entry", with_others("#c\n-i -1 in.\n~\n"), {"1 warning no-output-entry"}},
  };
  // Each check() overwrites the file of the case before, so no case sees the text of another.
  for (const Case& c : cases) {
    EXPECT_EQ(short_findings(check(c.file)), c.findings) << c.what;
  }
}

TEST_F(OptionsCheckTest, MissingFile) {
  EXPECT_EQ(short_findings(run_check()), std::vector<std::string>{"0 warning no-file"});
}

// The wording carries lines and counts that the short form leaves out. With the added -w there are
// 23 entries for 20 places, so the message names entry 21 and the 2 after it.
TEST_F(OptionsCheckTest, FindingsSayWhatDruvDoes) {
  struct Case {
    std::string file;
    std::string kind;
    std::string line;
  } cases[] = {
      {sound('o') + sound('j') + sound('t') +
           "#c\n-i -1 in.\n-o 1 out.\n#s\n-i -1 in.\n-o 1 out.\n",
       "no-tilde",
       "$druvopt.txt:16: error: #c has no '~': DRUV reads on to the end of the file, through #s "
       "(line 19), and O at the execute prompt lists nothing [no-tilde]"},
      {with_others("#c\n-i -1 in\n-o 1 out.\n~\n"), "entry-runs-on",
       "$druvopt.txt:2: warning: entry has no '.' before line 3, which looks like the next entry: "
       "it runs on to the '.' on line 3 [entry-runs-on]"},
      {others_then("#c\n-i -1 in.\n-o 1 out\n~\n"), "entry-runs-on",
       "$druvopt.txt:23: warning: entry has no '.' before line 24, which holds a '~': it runs on "
       "to the end of the file [entry-runs-on]"},
      {with_others("#c\n-i 1 design-file.\n-o 1 out.\n~\n"), "stray-mark",
       "$druvopt.txt:2: error: this '-' is not the file-selection mark (the third character of "
       "an entry), yet it makes DRUV skip \"Specify File: \"; no entry is marked, so nothing is "
       "asked and C ends without a word [stray-mark]"},
      {with_others("#c\n-i -1 in.\n-o 1 out.\n" + twenty_entries() + "-w 0 more.\n~\n"),
       "too-many-entries",
       "$druvopt.txt:22: warning: entry 21 of #c: DRUV has room for 20 and drops it and the 2 "
       "after it [too-many-entries]"},
      {others_then(""), "no-section",
       "$druvopt.txt: warning: no #c header: C prints \"Invalid option\", asks \"Specify File: \" "
       "and has no options to list [no-section]"},
  };
  // Some of these files give other findings too, so each case names the kind it wants. In the
  // first, #c and #s both lack a '~', and the message for #c is the one compared, as it comes
  // first.
  for (const Case& c : cases) {
    EXPECT_EQ(printed(check(c.file), c.kind), c.line);
  }
}

// The text tells what file selection asks, and the entry as it should read.
TEST_F(OptionsCheckTest, UnmarkedInputEntryNamesTheFix) {
  // The name is "design file" without a '-', since a '-' there would be a stray mark and "Specify
  // File: " would not be asked.
  EXPECT_EQ(
      printed(check(with_others("#c\n-i 1 design file.\n-o 1 out.\n~\n")), "unmarked-input-entry"),
      "$druvopt.txt:2: error: the 'i' entry of #c is not marked: file selection asks "
      "\"Specify File: \", but the name typed there never reaches the command line; mark it: "
      "\"-i -1 design file.\" [unmarked-input-entry]");
  // The marked `v` entry turns the plain prompt off, so the message must give another reason why
  // the name is lost.
  EXPECT_EQ(printed(check(with_others("#c\n-i 1 in.\n-o 1 out.\n-v -1 vectors.\n~\n")),
                    "unmarked-input-entry"),
            "$druvopt.txt:2: error: the 'i' entry of #c is not marked: file selection does not ask "
            "for it, so the input file name never reaches the command line; mark it: \"-i -1 in.\" "
            "[unmarked-input-entry]");
  // The suggested entry is in lower case, with a line end or a tab turned into one space. A count
  // of 2 is kept, while 0 or no count becomes 1. In the long entry "i 1 " takes 4 of the 79
  // characters, which leaves 75 n's before the "...".
  struct Case {
    std::string entry;
    std::string fix;
  } cases[] = {
      {"-I 2 Two Names.", "\"-i -2 two names.\""},
      {"-i 0 in.", "\"-i -1 in.\""},
      {"-i input file.", "\"-i -1 input file.\""},
      {"-i.", "\"-i -1.\""},
      {"-i 1 design\r\nfile\tname.", "\"-i -1 design file name.\""},
      // DRUV keeps 79 characters of an entry: the fix says where it cut.
      {"-i 1 " + std::string(90, 'n') + ".", "\"-i -1 " + std::string(75, 'n') + "...\""},
  };
  for (const Case& c : cases) {
    std::string found =
        printed(check(with_others("#c\n" + c.entry + "\n-o 1 out.\n~\n")), "unmarked-input-entry");
    // The words before the suggestion and the " [" after it are part of the search, so extra text
    // at either end of it fails the test.
    EXPECT_NE(found.find(std::string("; mark it: ") + c.fix + " ["), std::string::npos) << found;
  }
  // Behind an empty entry a mark alone makes file selection ask nothing.
  EXPECT_NE(printed(check(with_others("#c\n-v 0 verbose.\n-.\n-i 1 in.\n-o 1 out.\n~\n")),
                    "unmarked-input-entry")
                .find("; remove the empty entry on line 3 and mark it: \"-i -1 in.\" ["),
            std::string::npos);
}

TEST_F(OptionsCheckTest, NotesTellWhereEachSectionIs) {
  std::vector<std::string> notes = short_findings(check(others_then("#c\n-i -1 in.\n")), true);
  EXPECT_EQ(notes, (std::vector<std::string>{"1 note section", "6 note section", "11 note section",
                                             "16 note section", "21 note section",
                                             "21 warning no-output-entry", "21 error no-tilde"}));
  EXPECT_EQ(printed(check(with_others(sound('c'))), "section"),
            "$druvopt.txt:1: note: section #c starts here: 2 entries, ends at the '~' on line 5 "
            "[section]");
}

// The checker reads through DRUV's own reader, so the table is the one file
// selection gets: S, without its '~', takes in the entries of C.
// The check reads into a table of its own: the shell's is never touched.
TEST_F(OptionsCheckTest, LeavesTheShellsTableAlone) {
  // Slot 0 is where a read into the shell's table would put the first entry of a section, so a
  // change there would show.
  copy_string(shell.options.entry[0], "k 0 kept");
  // S runs on into C's section here, which gives the reader three entries to store. The findings
  // are not looked at.
  check("#s\n-i -1 in.\n-o 1 out.\n#c\n-x 0 flag.\n~\n");
  EXPECT_STREQ(shell.options.entry[0], "k 0 kept");
  // An empty slot 1 shows that nothing was added behind the kept entry either.
  EXPECT_STREQ(shell.options.entry[1], "");
}

}  // namespace
}  // namespace druv
