/*
 * Runs the help file checker over small files held in memory and compares its findings, first in
 * short form and then as printed. The expected line numbers rest on the fixed length of the helper
 * sections, so a change to a helper moves them. Each check() replaces the file of the one before,
 * while run_check() by itself leaves the file absent.
 */
#include "check/help_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check_test_util.h"
#include "fake_platform_test.h"
#include "menu/help_viewer.h"

namespace druv {
namespace {

// A section of three lines.
std::string section(char letter) { return std::string("#") + letter + "\nHelp text.\n~\n"; }

// Sound sections of the letters in LETTERS, in that order.
std::string sections(const std::string& letters) {
  std::string file;
  for (char letter : letters) file += section(letter);
  return file;
}

// Sound sections of every letter but c on lines 1 to 21, then TAIL from line 22.
std::string others_then(const std::string& tail) { return sections("ehjorst") + tail; }

using HelpCheckTest = FileCheckTest<HELP_FILE_NAME, check_help_file>;

TEST_F(HelpCheckTest, EachTrapIsFoundAtItsLine) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> findings;
  } cases[] = {
      {"sound file", others_then(section('c')), {}},
      {"text before and between sections",
       "Intro.\n" + sections("cehj") + "Aside.\n" + sections("orst"),
       {}},
      {"no section", others_then(""), {"0 warning no-section"}},
      {"tag inside another section",
       "#c\nsee #e here\n~\n" + sections("ehjorst"),
       {"2 warning tag-in-text", "4 warning tag-unused"}},
      {"tag used twice", others_then(section('c')) + "#e\nagain\n~\n", {"25 warning tag-unused"}},
      {"upper-case tag",
       others_then("#C\ntext\n~\n"),
       {"0 warning no-section", "22 warning tag-upper-case"}},
      {"tag as the last word", others_then("#c\n"), {"22 warning tag-last-word"}},
      {"tag as the last word, no line end", others_then("#c"), {"22 warning tag-last-word"}},
      {"no '~' at the end", others_then("#c\ntext\n"), {"22 error no-tilde"}},
      {"no '~' before the end",
       sections("hjorst") + "#c\ntext\n#e\nmore\n",
       {"19 error no-tilde", "21 error no-tilde"}},
      {"tilde and tag run together",
       "#c\ntext\n~#e\ntext\n~\n" + sections("hjorst"),
       {"0 warning no-section"}},
  };
  // Notes are left out here, so a sound file gives an empty list. The findings must match in order
  // too.
  for (const Case& c : cases) {
    EXPECT_EQ(short_findings(check(c.file)), c.findings) << c.what;
  }
}

// Nothing is stored under the file's name, and the absence gives one finding, not one for each
// letter.
TEST_F(HelpCheckTest, MissingFile) {
  EXPECT_EQ(short_findings(run_check()), std::vector<std::string>{"0 warning no-file"});
}

// The second page starts between 19 and 20 newlines, so those two cases hold the limit from both
// sides.
TEST_F(HelpCheckTest, NotesCountThePagesAsTheViewerPauses) {
  struct Case {
    int newlines;
    const char* pages;
  } cases[] = {{1, "1 page"}, {19, "1 page"}, {20, "2 pages"}, {45, "3 pages"}};
  for (const Case& c : cases) {
    // The tag's own line end is the first newline of the text.
    std::string file = "#c" + std::string(c.newlines, '\n') + "~\n" + sections("ehjorst");
    long tilde_line = c.newlines + 1;
    EXPECT_EQ(printed(check(file), "section"),
              "$druvhlp.txt:1: note: section #c starts here, ends at the '~' on line " +
                  std::to_string(tilde_line) + "; H on C shows " + c.pages + " [section]")
        << c.newlines;
  }
}

TEST_F(HelpCheckTest, FindingsSayWhatHelpShows) {
  // #e lacks its '~' too, but printed() returns the first finding of a kind, here the one for #c.
  EXPECT_EQ(printed(check(sections("hjorst") + "#c\ntext\n#e\nmore\n"), "no-tilde"),
            "$druvhlp.txt:19: error: #c has no '~': H on C shows the rest of the file, #e "
            "(line 21) included [no-tilde]");
  EXPECT_EQ(printed(check("#c\nsee #e here\n~\n" + sections("ehjorst")), "tag-in-text"),
            "$druvhlp.txt:2: warning: #e stands inside the text of #c (line 1): H on E starts "
            "here, and H on C shows it as text [tag-in-text]");
  // This file gives no-section for c as well; asking by kind picks out the message about the tag.
  EXPECT_EQ(printed(check(others_then("#C\ntext\n~\n")), "tag-upper-case"),
            "$druvhlp.txt:22: warning: #C... never starts a section: tags are told by the "
            "lower-case letter, #c [tag-upper-case]");
}

}  // namespace
}  // namespace druv
