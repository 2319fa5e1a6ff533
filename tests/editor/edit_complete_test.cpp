// Tab's file names: the word before the cursor, the names it can begin,
// what replaces it, quoted for the shell in an R line.
#include "editor/edit_complete.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "string_writer.h"

namespace druv {
namespace {

// A terminal whose folders are a map: folder to (name, is it a folder).
class FolderTerminal : public Terminal {
 public:
  std::map<std::string, std::vector<std::pair<std::string, bool>>> folders;
  std::vector<std::string> listed;

  TextRules text_rules() override { return {}; }
  int columns() override { return 80; }
  int take_prompt(PromptText& prompt) override {
    prompt[0] = '\0';
    return 0;
  }
  void begin_editing() override {}
  void end_editing() override {}
  TerminalInput read(int) override { return {TerminalInput::END, 0, 0, SignalAction::END}; }
  bool input_pending() override { return false; }
  void write(const char*, std::size_t) override {}
  void deliver(int, SignalAction) override {}
  void list_folder(const char* folder, FolderVisitor& visitor) override {
    listed.push_back(folder);
    for (const auto& entry : folders[folder]) visitor.entry(entry.first.c_str(), entry.second);
  }
  const char* home_folder() override { return "/home/u"; }
  void load_history(HistoryVisitor&) override {}
  void save_history(const char*, std::size_t) override {}
};

class EditCompleteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    terminal.folders[""] = {{"d.pld", false},     {"data", true},     {"my design.pld", false},
                            {"it's", false},      {".hidden", false}, {"sub", true},
                            {"semi;colon", false}};
    terminal.folders["sub/"] = {{"inner.pld", false}};
    terminal.folders["/home/u/"] = {{"notes", false}};
  }

  // What replaces the word before the end of LINE, or "(none)".
  std::string complete(const std::string& line, bool command_line) {
    completion.find(terminal, TextRules{}, line.c_str(), line.size(), command_line);
    if (completion.none()) return "(none)";
    std::size_t length = 0;
    const char* text = completion.replacement(&length);
    return line.substr(0, completion.word_start()) + "|" + std::string(text, length);
  }

  FolderTerminal terminal;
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
      {"x", false, "(none)"},
      // Where one word is read, a name with a blank would be cut: not offered.
      {"my", false, "(none)"},
      {"ls d.", true, "ls |d.pld "},
      {"ls su", true, "ls |sub/"},
      // In an R line the name goes in quotes where the shell would split it
      // or take it for more than a name.
      {"ls my", true, "ls |'my design.pld' "},
      {"cat 'my d", true, "cat |'my design.pld' "},
      {"cat my\\ d", true, "cat |'my design.pld' "},
      {"rm it", true, "rm |'it'\\''s' "},
      {"rm semi", true, "rm |'semi;colon' "},
      // Hidden names only for a word that starts with a dot.
      {".h", false, "|.hidden"},
      {"~/no", false, "|~/notes"},
  };
  for (const Case& c : cases) EXPECT_EQ(complete(c.line, c.command_line), c.completed) << c.line;
  complete("sub/i", false);
  EXPECT_EQ(terminal.listed.back(), "sub/");
  complete("~/no", false);
  EXPECT_EQ(terminal.listed.back(), "/home/u/");
}

TEST_F(EditCompleteTest, NamesAreListedSortedInColumns) {
  terminal.folders[""] = {{"part-b.pld", false}, {"part-a.pld", false}, {"part-dir", true}};
  complete("par", false);
  EXPECT_TRUE(completion.parts());
  StringWriter out;
  completion.list(out, 80);
  EXPECT_EQ(out.bytes, "part-a.pld  part-b.pld  part-dir/\r\n");
  StringWriter narrow;
  completion.list(narrow, 24);
  EXPECT_EQ(narrow.bytes, "part-a.pld  part-b.pld\r\npart-dir/\r\n");
}

}  // namespace
}  // namespace druv
