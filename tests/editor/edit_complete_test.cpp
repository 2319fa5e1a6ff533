// Tab's file names: the word before the cursor, the names it can begin,
// what replaces it, quoted for the shell in an R line, and the list of
// them as the screen shows it.
#include "editor/edit_complete.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "fake_platform.h"
#include "string_writer.h"
#include "test_widths.h"

namespace druv {
namespace {

// A folder that gives its names last first, as readdir may.
class ReversedFolders : public FakePlatform {
 public:
  void list_folder(const char* folder, FolderVisitor& visitor) override {
    struct Names : FolderVisitor {
      void entry(const char* name, bool is_folder) override { names.push_back({name, is_folder}); }
      std::vector<std::pair<std::string, bool>> names;
    } names;
    FakePlatform::list_folder(folder, names);
    for (auto name = names.names.rbegin(); name != names.names.rend(); ++name) {
      visitor.entry(name->first.c_str(), name->second);
    }
  }
};

class EditCompleteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"d.pld", "my design.pld", "it's", ".hidden", "semi;colon", "and&so",
                             "x;touch${IFS}PWNED;y.pld", "#mark", "~tilde", "sub/inner.pld",
                             "sub/#inner", "/home/u/notes.txt", "/home/u/my notes"}) {
      files.files[name] = "";
    }
    files.directories = {"data", "sub"};
  }

  // What replaces the word before the end of LINE, or "(none)".
  std::string complete(const std::string& line, bool command_line,
                       const TextRules& rules = TextRules{}) {
    completion.find(files, "/home/u", rules, line.c_str(), line.size(), command_line);
    if (completion.none()) return "(none)";
    std::size_t length = 0;
    const char* text = completion.replacement(&length);
    return line.substr(0, completion.word_start()) + "|" + std::string(text, length);
  }

  std::string listed(int width) {
    StringWriter out;
    completion.list(out, width);
    return out.bytes;
  }

  ReversedFolders files;
  FileNameCompletion completion;
};

TEST_F(EditCompleteTest, TheWordBecomesTheNameOrWhatTheNamesShare) {
  struct Case {
    const char* line;
    bool command_line;
    const char* completed;  // the line up to the word, '|', what replaces it
  } cases[] = {
      {"d.", false, "|d.pld"},
      {"d", false, "|d"},  // d.pld and data/ share only the d
      {"su", false, "|sub/"},
      {"sub/i", false, "|sub/inner.pld"},
      {"q", false, "(none)"},
      // Where one word is read, a name with a blank would be cut, and one
      // the command interpreter reads as more than a name would run more
      // than the tool: neither is offered.
      {"my", false, "(none)"},
      {"and", false, "(none)"},
#ifndef _WIN32
      {"x", false, "(none)"},
      {"semi", false, "(none)"},
      {"x;", false, "(none)"},
      {"#", false, "(none)"},
      {"~t", false, "(none)"},
      {"sub/#", false, "|sub/#inner"},  // not at the word's start: a plain character
#endif
      // There a name is opened as it is typed: "~/" is no home folder.
      {"~/no", false, "(none)"},
      {"ls d.", true, "ls |d.pld "},
      {"ls su", true, "ls |sub/"},
      // In an R line the name goes in quotes where the shell would split it
      // or take it for more than a name.
      {"ls my", true, "ls |'my design.pld' "},
      {"cat 'my d", true, "cat |'my design.pld' "},
      {"cat my\\ d", true, "cat |'my design.pld' "},
      {"rm it", true, "rm |'it'\\''s' "},
      {"rm semi", true, "rm |'semi;colon' "},
      {"rm and", true, "rm |'and&so' "},
      {"rm x", true, "rm |'x;touch${IFS}PWNED;y.pld' "},
      {"cat \\#", true, "cat |'#mark' "},
      // "~/" stays outside the quotes, for the shell to read as home.
      {"cat ~/no", true, "cat |~/notes.txt "},
      {"cat ~/my", true, "cat |~/'my notes' "},
      // Hidden names only for a word that starts with a dot.
      {".h", false, "|.hidden"},
  };
  for (const Case& c : cases) EXPECT_EQ(complete(c.line, c.command_line), c.completed) << c.line;
}

TEST_F(EditCompleteTest, NamesAreListedSortedInColumns) {
  files.files = {{"part-b.pld", ""}, {"part-a.pld", ""}};
  files.directories = {"part-dir"};
  complete("par", false);
  EXPECT_TRUE(completion.parts());
  EXPECT_EQ(listed(80), "part-a.pld  part-b.pld  part-dir/\r\n");
  EXPECT_EQ(listed(24), "part-a.pld  part-b.pld\r\npart-dir/\r\n");
}

// A name's columns are those the screen gives it; what could move the
// cursor or turn the text's direction shows as '?'.
TEST_F(EditCompleteTest, TheListShowsNamesAsTheLineDoes) {
  files.files = {{"p\xc3\xa9.pld", ""},
                 {"pab.pld", ""},
                 {"p\xc2\x85"
                  "c1",
                  ""},
                 {"p\xe2\x80\xae"
                  "gnp.exe",
                  ""}};
  files.directories.clear();
  complete("p", false, utf8_rules());
  EXPECT_EQ(listed(28), "pab.pld    p?c1\r\np\xc3\xa9.pld     p?gnp.exe\r\n");
  // Without UTF-8, a byte of 0x80 to 0x9F is shown as '?' too.
  complete("p", false);
  EXPECT_EQ(listed(80).find('\x85'), std::string::npos);
  EXPECT_EQ(listed(80).find('\x80'), std::string::npos);
}

TEST_F(EditCompleteTest, ALongListShowsItsFirstNamesInOrderAndCountsTheRest) {
  files.files.clear();
  files.directories.clear();
  char name[16];
  for (int i = 0; i < 700; ++i) {
    std::snprintf(name, sizeof name, "n%03d", i);
    files.files[name] = "";
  }
  complete("n", false);
  std::string list = listed(80);
  EXPECT_EQ(list.substr(0, 20), "n000  n001  n002  n0");
  EXPECT_NE(list.find("n511"), std::string::npos);
  EXPECT_EQ(list.find("n512"), std::string::npos);
  EXPECT_EQ(list.substr(list.size() - 24), "n511\r\n... and 188 more\r\n");
}

}  // namespace
}  // namespace druv
