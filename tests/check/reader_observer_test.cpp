// The observer hooks in DRUV's reading code that druv-check relies on: they
// must tell the truth about lines, places and slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/findings.h"
#include "fake_platform_test.h"
#include "options/options_reader.h"
#include "state/shell_state.h"

namespace druv {
namespace {

// Every event as one line of text.
class Recorder : public OptionsReadObserver {
 public:
  void word_read(const WordRead& w) override {
    // A word of one character comes with END_OF_TEXT as its second, and the event then names the
    // first alone: "word x", but "word #c".
    events.push_back("word " + std::string(1, static_cast<char>(w.first)) +
                     (w.second == END_OF_TEXT ? "" : std::string(1, static_cast<char>(w.second))) +
                     " line " + std::to_string(w.line) + " at " + std::to_string(w.offset) +
                     (w.last ? " last" : ""));
  }
  void text_characters(const char* text, std::size_t count) override {
    // Runs are joined with nothing between them, so the tests compare the characters passed on and
    // not how they were split into calls. An entry and its description thus run together, as in "A
    // 1 onedesc".
    characters.append(text, count);
  }
  void text_read(const OptionTextRead& t) override {
    events.push_back(std::string(t.kind == OptionTextKind::ENTRY ? "entry" : "description") +
                     " slot " + std::to_string(t.slot) + " lines " + std::to_string(t.line) + "-" +
                     std::to_string(t.end_line) + " at " + std::to_string(t.offset) + "-" +
                     std::to_string(t.end_offset) + (t.ended ? "" : " cut") + " length " +
                     std::to_string(t.length) + (t.holds_mark ? " marked" : ""));
  }
  void section_ended(bool at_tilde, long line, long offset) override {
    events.push_back(std::string(at_tilde ? "tilde" : "end of file") + " line " +
                     std::to_string(line) + " at " + std::to_string(offset));
  }
  std::vector<std::string> events;
  std::string characters;
};

class ReaderObserverTest : public FakePlatformTest {};

TEST_F(ReaderObserverTest, TellsLinesPlacesAndSlots) {
  // Offsets count CR LF as one character: in the first file the '-' is at byte 6 but is told at 5.
  // An entry runs from '-' to '.', a description from '=' to '!', and the length leaves out both
  // marks: 5-13 is nine characters, length 7. A description before the first entry has slot -1. A
  // text stopped by the end of the file is cut, and its end is the file's size, 24. A header that
  // is the last word opens no section, so no closing event follows.
  struct Case {
    std::string file;
    std::vector<std::string> events;
    std::string characters;
  } cases[] = {
      {"x #c\r\n-A 1 one.\r\n=desc\r\ntwo!\r\n~rest",
       {"word x line 1 at 0", "word #c line 1 at 2", "entry slot 0 lines 2-2 at 5-13 length 7",
        "description slot 0 lines 3-4 at 15-24 length 8", "tilde line 5 at 26"},
       "A 1 onedesc\ntwo"},
      {"#c =pre! -x -1 a. -y 0 b",
       {"word #c line 1 at 0", "description slot -1 lines 1-1 at 3-7 length 3",
        "entry slot 0 lines 1-1 at 9-16 length 6 marked",
        "entry slot 1 lines 1-1 at 18-24 cut length 5", "end of file line 1 at 24"},
       "prex -1 ay 0 b"},
      {"a\n#c\n", {"word a line 1 at 0", "word #c line 2 at 2 last"}, ""},
  };
  for (const Case& c : cases) {
    fake->files[OPTIONS_FILE_NAME] = c.file;
    Recorder recorder;
    load_tool_options(shell.options, 'c', &recorder);
    EXPECT_EQ(recorder.events, c.events) << c.file;
    EXPECT_EQ(recorder.characters, c.characters) << c.file;
  }
}

// Twenty entries fill slots 0 to 19. Event 0 is the header word, so the n-th entry is event n:
// event 20 has slot 19, while events 21 and 22 both have slot 20. With the '~' that makes 1 + 22 +
// 1 = 24 events.
TEST_F(ReaderObserverTest, EntriesPastTheTwentiethShareTheSlotPastTheTable) {
  std::string file = "#c";
  for (int i = 0; i < 22; ++i) file += " -x 0 flag.";
  fake->files[OPTIONS_FILE_NAME] = file + " ~";
  Recorder recorder;
  load_tool_options(shell.options, 'c', &recorder);
  ASSERT_EQ(recorder.events.size(), 24u);
  EXPECT_EQ(recorder.events[20].substr(0, 14), "entry slot 19 ");
  EXPECT_EQ(recorder.events[21].substr(0, 14), "entry slot 20 ");
  EXPECT_EQ(recorder.events[22].substr(0, 14), "entry slot 20 ");
}

// A note does not count as a finding. With warnings or errors the line counts just the files that
// have them, so an error beside a file of notes gives "1 error in 1 file"; with none it counts the
// files given.
TEST(SummaryLineTest, CountsWarningsErrorsAndFiles) {
  FileFindings clean{"a", {}};
  FileFindings notes{"b", {{1, Severity::NOTE, "section", ""}}};
  FileFindings one_warning{"c", {{1, Severity::WARNING, "x", ""}}};
  FileFindings mixed{"d",
                     {{1, Severity::WARNING, "x", ""},
                      {2, Severity::WARNING, "y", ""},
                      {3, Severity::ERROR, "z", ""}}};
  FileFindings one_error{"e", {{0, Severity::ERROR, "z", ""}}};
  struct Case {
    std::vector<FileFindings> files;
    std::string summary;
  } cases[] = {
      {{clean, notes}, "no findings in 2 files"},
      {{clean}, "no findings in 1 file"},
      {{clean, one_warning}, "1 warning in 1 file"},
      {{mixed, one_warning}, "3 warnings, 1 error in 2 files"},
      {{one_error, notes}, "1 error in 1 file"},
  };
  for (const Case& c : cases) EXPECT_EQ(summary_line(c.files), c.summary);
}

}  // namespace
}  // namespace druv
