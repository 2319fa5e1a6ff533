// The line editor at a scripted terminal: what is typed, pasted, signalled
// and resized goes in; the lines given and the screen a person sees come
// out.  Each row is a way a line or the screen could go wrong.
#include "editor/line_editor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "scripted_terminal.h"

namespace druv {
namespace {

// The signals by their POSIX numbers: the editor only hands them back.
constexpr int INTERRUPT = 2;
constexpr int TERMINAL_STOP = 20;

// Twenty-five columns wide, and the expected screens count on it. On 80 columns it leaves 55 for
// the line's first row, so a change to this text moves every wrap worked out by hand below.
const std::string R = "System (<CR> to return)> ";
// Given in place of a line when read_line returns END. The tests get there three ways: by Ctrl-D
// on an empty line, by a signal whose action is END, and by a script that simply runs out. A row
// that only wants to look at a half-typed line leaves Enter off and expects this.
const std::string END_OF_INPUT = "(end of input)";
const std::string TOO_LONG = "(too long) ";  // before the text of a line read as too long
const std::string ESC = "\x1b";
// The marks a terminal in bracketed paste mode puts around pasted text. The bytes between them
// must come out as text, even those that would be keys if typed.
const std::string PASTE = ESC + "[200~";
const std::string PASTED = ESC + "[201~";
// Written as a program's text, it puts what follows in the window's first row. An answer from
// there begins with ESC [ 1 ; and so has the same form as F3 pressed with a modifier, the one
// place where the two can be mistaken for each other.
const std::string CLEAR = ESC + "[H" + ESC + "[J";  // the cursor to the top left, the window erased

// The R lines kept from one run to the next, in memory.
class MemoryHistory : public HistoryFile {
 public:
  // Replays the lines in the order they are stored. Lines appended in a run are not added to them,
  // so each new editor starts from the same history whatever the cases before it gave.
  void load(HistoryVisitor& visitor) override {
    for (const std::string& line : lines) visitor.line(line.data(), line.size());
  }
  void append(const char* text, std::size_t length) override {
    appended.emplace_back(text, length);
  }
  std::vector<std::string> lines;
  std::vector<std::string> appended;
};

// One line read.
struct Read {
  // A text here also makes run() pass -1 as the prompt's start column, so the editor may have to
  // ask the terminal where its cursor is. Left empty, the prompt is said to start at column 0.
  std::string before;  // what a program wrote to the screen first; the column is then not known
  std::string prompt;
  LineKind kind;
  // Added behind whatever earlier reads left over. An empty script therefore means that this line
  // must come from what was already typed or pasted.
  std::vector<Event> script;             // what comes from the terminal from now on
  std::string line;                      // the line given, or END_OF_INPUT
  std::vector<std::string> screen = {};  // the window after it, if checked
  std::string child_reads = "";          // a program run before this line reads all of it
  // Null checks nothing, while "" demands that nothing is left. The bytes are those a program
  // started by this line would read.
  const char* leaves = nullptr;          // what the terminal holds after it, if checked
};

// One terminal and one editor serve all the reads of a case, so pasted lines still waiting, the
// history and answers still owed pass from one read to the next, as they do in a session.
struct Case {
  const char* fault;
  int columns;
  int rows;
  std::vector<Read> reads;
  // Rows are written without the blanks at their end, and empty rows below the last text are left
  // out. A prompt "> " with nothing after it is expected as ">".
  std::vector<std::string> screen;  // the window at the end
  bool ascii_locale = false;        // the locale is not UTF-8; the terminal is
};

class LineEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Names for the completion tests: shell characters that need quotes, two names with a common
    // start, a C1 control (U+0085), a right-to-left override (U+202E), and a file under the home
    // directory for "~/". The literal is split after \x85 because a hex escape takes every hex
    // digit that follows, and "c1" would be read as part of it.
    files.files = {{"d.pld", ""},
                   {"a.pld", ""},
                   {"x;touch${IFS}PWNED;y.pld", ""},
                   {"y&touch.pld", ""},
                   {"part-a.pld", ""},
                   {"part-b.pld", ""},
                   {"p\xc2\x85"
                    "c1",
                    ""},
                   {"p\xe2\x80\xae"
                    "gnp.exe",
                    ""},
                   {"/home/u/notes.txt", ""}};
  }

  // Runs the reads of C at a terminal of its size; what failed is told
  // with the fault.
  void run(const Case& c) {
    SCOPED_TRACE(c.fault);
    // Cleared for each case, so a test that looks at the appended lines after its loop sees those
    // of the last case only.
    history.appended.clear();
    // Built as a UTF-8 terminal in every case; the next line changes only the rules by which the
    // editor reads text. The editor comes after it because it is made with a reference to this
    // terminal.
    terminal = std::make_unique<ScriptedTerminal>(c.columns, c.rows, true);
    if (c.ascii_locale) terminal->use_rules(TextRules{});
    editor = std::make_unique<LineEditor>(*terminal, EditorServices{files, &history, "/home/u"});
    for (std::size_t i = 0; i < c.reads.size(); ++i) {
      const Read& read = c.reads[i];
      SCOPED_TRACE("line " + std::to_string(i + 1));
      // Plays the program that ran between two lines. This comes before the new script is added,
      // so it compares only what the earlier reads left at the terminal, then takes it away as the
      // program would have done.
      if (!read.child_reads.empty()) {
        EXPECT_EQ(terminal->unread(), read.child_reads);
        terminal->drop_unread();
      }
      // Goes straight to the screen, past the editor, which learns of it only through the start
      // column of -1 passed below.
      terminal->screen.write(read.before);
      terminal->add(read.script);
      ConsoleLine line{};
      LinePrompt prompt{read.prompt.c_str(), read.prompt.size(), read.before.empty() ? 0 : -1};
      LineReadResult result = editor->read_line(prompt, read.kind, 80, line);
      // The length of a line given counts one byte for its end, so the text is one shorter. The
      // mark for a line too long is put in front of the text, so a row cannot pass by matching the
      // text while missing the flag.
      std::string given =
          result == LineReadResult::END
              ? END_OF_INPUT
              : (line.too_long ? TOO_LONG : "") + std::string(line.text, line.length - 1);
      EXPECT_EQ(given, read.line);
      if (!read.screen.empty()) {
        EXPECT_EQ(terminal->screen.window(), read.screen);
      }
      // Looked at after every line and not just at the end: bytes the editor took too early would
      // be lost to the program that this line starts.
      if (read.leaves != nullptr) {
        EXPECT_EQ(terminal->unread(), read.leaves);
      }
      EXPECT_FALSE(terminal->editing) << "the terminal is given back after each line";
    }
    // The last three checks hold for every case: the editor sent no sequence the scripted screen
    // does not know, the terminal had nothing to complain of, and paste marks are switched off
    // again.
    EXPECT_EQ(terminal->screen.window(), c.screen);
    EXPECT_EQ(terminal->screen.unknown_sequences, 0);
    EXPECT_EQ(terminal->complaints, std::vector<std::string>{});
    EXPECT_FALSE(terminal->screen.bracketed_paste) << "paste marks off before anything else runs";
  }

  // The editor is made from the three members above it. Members are destroyed in reverse order, so
  // keep it last: it then goes before what it was given. The terminal stays after run() so that a
  // test can look at its bells, cursor and output.
  FakePlatform files;
  MemoryHistory history;
  std::unique_ptr<ScriptedTerminal> terminal;
  std::unique_ptr<LineEditor> editor;
};

TEST_F(LineEditorTest, NothingTypedOrPastedIsLostCutOrTakenForAKey) {
  std::string ta_one = "echo TA-ONE";
  // The lines have 27, 28, 27 and 28 bytes, 114 with their four CRs. That is well past 64, so the
  // input waiting for the cursor's answer cannot fit in a buffer of that size.
  std::string four_lines[] = {"echo first line of the four", "echo second line of the four",
                              "echo third line of the four", "echo fourth line of the four"};
  // In these scripts answer() is the point where the reply to the cursor question arrives, and a
  // script that starts with later() has other input arrive before it. In the paste of three lines
  // the last, "tail", has no end: it stays open at its prompt, and the typed " end" is added to
  // it. In "one\r\ntwo\n\rfour" the CR LF is one end but the LF CR is two, which gives the empty
  // line.
  Case cases[] = {
      {"lines typed while a program ran: the terminal is not asked, what follows a line stays",
       80,
       10,
       {{"$ sleep 2\r\n",
         R,
         LineKind::COMMAND,
         {typed(ta_one + "\recho TA-TWO\r")},
         ta_one,
         {},
         "",
         "echo TA-TWO\r"},
        {"TA-ONE\r\n", R, LineKind::COMMAND, {}, "echo TA-TWO"}},
       {"$ sleep 2", R + ta_one, "TA-ONE", R + "echo TA-TWO"}},
      {"more than 64 bytes typed while the cursor's place is asked for: all kept, in order, "
       "the answer never shown",
       80,
       10,
       {{"$ sleep 2\r\n",
         R,
         LineKind::COMMAND,
         {later(),
          typed(four_lines[0] + "\r" + four_lines[1] + "\r" + four_lines[2] + "\r" + four_lines[3] +
                "\r"),
          answer()},
         four_lines[0]},
        {"1\r\n", R, LineKind::COMMAND, {}, four_lines[1]},
        {"2\r\n", R, LineKind::COMMAND, {}, four_lines[2]},
        {"3\r\n", R, LineKind::COMMAND, {}, four_lines[3]}},
       {"$ sleep 2", R + four_lines[0], "1", R + four_lines[1], "2", R + four_lines[2], "3",
        R + four_lines[3]}},
      {"the cursor's answer wherever it lands in a paste is taken out",
       80,
       10,
       {{"$ x\r\n",
         R,
         LineKind::COMMAND,
         {later(), typed(PASTE + "echo on"), answer(), typed("e\r" + PASTED)},
         "echo one"},
        {"$ y\r\n",
         R,
         LineKind::COMMAND,
         {later(), typed(PASTE + "echo tw"), silence(), answer(), typed("o\r" + PASTED)},
         "echo two"}},
       {"$ x", R + "echo one", "$ y", R + "echo two"}},
      {"a terminal that does not answer: the prompt at the left edge, its late answer no key",
       80,
       10,
       {{"$ x\r\n",
         R,
         LineKind::COMMAND,
         {later(), typed("ls"), silence(), answer(), typed("\r")},
         "ls"}},
       {"$ x", R + "ls"}},
      {"a paste's lines are text, each for a prompt: a Tab, Ctrl-U and Esc stay bytes",
       80,
       10,
       {{"",
         R,
         LineKind::COMMAND,
         {typed(PASTE +
                "echo a\tb\recho c\x15"
                "d" +
                ESC + "[Ae\rtail" + PASTED)},
         "echo a\tb"},
        {"",
         R,
         LineKind::COMMAND,
         {},
         "echo c\x15"
         "d\x1b[Ae"},
        {"", R, LineKind::COMMAND, {typed(" end\r")}, "tail end"}},
       {R + "echo a^Ib", R + "echo c^Ud^[[Ae", R + "tail end"}},
      {"CR LF in a paste ends one line; an empty line is one",
       80,
       10,
       {{"", "> ", LineKind::ANSWER, {typed(PASTE + "one\r\ntwo\n\rfour" + PASTED)}, "one"},
        {"", "> ", LineKind::ANSWER, {}, "two"},
        {"", "> ", LineKind::ANSWER, {}, ""},
        {"", "> ", LineKind::ANSWER, {typed("\r")}, "four"}},
       {"> one", "> two", ">", "> four"}},
      {"no part of a paste reaches a program: it reads what is typed after",
       80,
       10,
       {{"",
         R,
         LineKind::COMMAND,
         {typed(PASTE + "sh\recho after\r" + PASTED), typed("typed for sh\r")},
         "sh"},
        {"typed for sh\r\n", R, LineKind::COMMAND, {answer()}, "echo after", {}, "typed for sh\r"}},
       {R + "sh", "typed for sh", R + "echo after"}},
  };
  for (const Case& c : cases) run(c);
}

// Each question DRUV asks the terminal is DRUV's to answer: no answer is
// a key, none is left for a program, each goes to its own question.
TEST_F(LineEditorTest, TheTerminalsAnswersAreDruvs) {
  // The length is chosen for the widths: at 50 columns 100 characters fill two rows exactly and
  // the prompt begins a third, while at 120 it stands in the same row at column 100. A stale
  // answer taken for the last one would put the prompt in the wrong place.
  std::string hundred(100, '0');
  // The rows with a doubled answer first give "abcdef", so that F3 has a template to type. If the
  // second answer passed for F3, the next line would come out as "abcdefx" and not as "x". In the
  // CLEAR row the cursor after "xyz" is at row 1, column 4, exactly what ESC [1;4R says.
  Case cases[] = {
      {"a late answer is taken before the program that the line starts reads the terminal",
       80,
       10,
       {{"$ x\r\n",
         R,
         LineKind::COMMAND,
         {later(), typed("cat -v\r"), silence(), answer(), typed("for-cat\r")},
         "cat -v"},
        {"for-cat\r\n",
         R,
         LineKind::COMMAND,
         {answer(), typed("exit\r")},
         "exit",
         {},
         "for-cat\r"}},
       {"$ x", R + "cat -v", "for-cat", R + "exit"}},
      {"an answer doubled is no key: F3 types nothing",
       80,
       10,
       {{"", "> ", LineKind::ANSWER, {typed("abcdef\r")}, "abcdef"},
        {"a\r\nb\r\nxyz", "> ", LineKind::ANSWER, {answer(), typed(ESC + "[3;4R" + "x\r")}, "x"}},
       {"> abcdef", "a", "b", "xyz> x"}},
      {"an answer doubled in the first row is no modified F3 either",
       80,
       10,
       {{"", "> ", LineKind::ANSWER, {typed("abcdef\r")}, "abcdef"},
        {CLEAR + "xyz", "> ", LineKind::ANSWER, {answer(), typed(ESC + "[1;4R" + "x\r")}, "x"}},
       {"xyz> x"}},
      {"an answer that comes after DRUV stopped waiting for it is still its own, no key",
       80,
       10,
       {{"", "> ", LineKind::ANSWER, {typed("abcdef\r")}, "abcdef"},
        {CLEAR + "xyz",
         "> ",
         LineKind::ANSWER,
         {later(), typed("ls\r"), silence(), silence()},
         "ls"},
        {"", "> ", LineKind::ANSWER, {answer(), typed("x\r")}, "x"}},
       {"> ls", "> x"}},
      {"a terminal that has answered is waited for until its late answer comes",
       80,
       10,
       {{"$ x\r\n", R, LineKind::COMMAND, {answer(), typed("ls\r")}, "ls"},
        {"$ y\r\n",
         R,
         LineKind::COMMAND,
         {later(), typed("cat -v\r"), pause(700), answer(), typed("for-cat\r")},
         "cat -v"},
        {"for-cat\r\n",
         R,
         LineKind::COMMAND,
         {answer(), typed("exit\r")},
         "exit",
         {},
         "for-cat\r"}},
       {"$ x", R + "ls", "$ y", R + "cat -v", "for-cat", R + "exit"}},
      {"the time a person takes to give the line counts toward the wait for a first answer: "
       "what is typed after the line is the program's",
       80,
       10,
       {{"$ x\r\n",
         R,
         LineKind::COMMAND,
         {later(), typed("ls"), pause(2000), typed("\rfor-ls\r")},
         "ls",
         {},
         "",
         "for-ls\r"}},
       {"$ x", R + "ls"}},
      {"two questions owed: the last answer is the cursor's place now, the one before is stale",
       80,
       10,
       {{hundred,
         "> ",
         LineKind::ANSWER,
         {answer(), typed("ab"), resized(120, 10), resized(50, 10), answer(), answer(),
          typed("?\r")},
         "ab?"}},
       {std::string(50, '0'), std::string(50, '0'), "> ab?"}},
  };
  for (const Case& c : cases) run(c);
}

// A terminal that never answers where its cursor is: the prompt starts at
// the left edge, and once it has been waited for it is asked no more.
TEST_F(LineEditorTest, ATerminalThatNeverAnswersIsAskedOnce) {
  // No answer() appears in either script. Both prompts follow a program's text, so both have an
  // unknown start column and could be a reason to ask.
  run({"no answer ever",
       80,
       10,
       {{"$ x\r\n", R, LineKind::COMMAND, {later(), typed("ls\r"), silence(), silence()}, "ls"},
        {"a.pld\r\n", R, LineKind::COMMAND, {later(), typed("pwd\r")}, "pwd"}},
       {"$ x", R + "ls", "a.pld", R + "pwd"}});
  std::size_t questions = 0;
  // Counts the cursor question in all that was written to the terminal. Stepping one past each
  // match keeps find from returning the same one for ever.
  for (std::size_t at = 0; (at = terminal->written.find(ESC + "[6n", at)) != std::string::npos;
       ++at) {
    ++questions;
  }
  EXPECT_EQ(questions, 1u);
}

// A paste of a little more than its 1 MiB room: the line that crosses the
// room's end is dropped whole and read as a line too long, never cut.
TEST_F(LineEditorTest, APasteLineTheRoomCannotHoldIsDroppedWhole) {
  // With its CR this is 4096 bytes, and 255 of them make 1044480. The filler's 4076 bring that to
  // 1048556, leaving 20 bytes of the 1048576. The last line needs 36 with its end, so it crosses
  // the room's end by 16.
  std::string comment = "# " + std::string(4093, 'c');
  std::string filler = "# " + std::string(4073, 'f');
  std::string last = "echo CUT-ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string paste;
  for (int i = 0; i < 255; ++i) paste += comment + "\r";
  paste += filler + "\r" + last + "\r";
  ASSERT_EQ(paste.size(), 1048592u);
  Case c{"the line that crosses the room", 80, 25, {}, {}};
  // The filler has 4075 characters, 55 of them beside the prompt; the other 4020 make 50 full rows
  // and one of 20. The window's 25 rows end with that short row, the empty prompt of the dropped
  // line, the "ls" row and the cursor's empty row, which leaves 21 full rows of 'f' above them.
  for (int i = 0; i < 21; ++i) c.screen.push_back(std::string(80, 'f'));
  c.screen.insert(c.screen.end(), {std::string(20, 'f'), "System (<CR> to return)>", R + "ls"});
  // The first read brings the whole paste. The reads after it have empty scripts and must each be
  // given the next line out of the room, in order.
  c.reads.push_back({"", R, LineKind::COMMAND, {typed(PASTE + paste + PASTED)}, comment});
  for (int i = 1; i < 255; ++i) c.reads.push_back({"", R, LineKind::COMMAND, {}, comment});
  c.reads.push_back({"", R, LineKind::COMMAND, {}, filler});
  // Only the mark, with no text: nothing of the dropped line may be given, as its beginning alone
  // could look like a whole command.
  c.reads.push_back({"", R, LineKind::COMMAND, {}, TOO_LONG});
  c.reads.push_back({"", R, LineKind::COMMAND, {typed("ls\r")}, "ls"});
  run(c);
  EXPECT_GE(terminal->screen.bells, 1);
}

// Here a single line is longer than a line may be, which is handled differently from a paste too
// large for the room of all lines: the first EDIT_CAPACITY bytes are kept and given, marked as too
// long.
TEST_F(LineEditorTest, APastedLinePastItsRoomKeepsItsRoom) {
  std::string room(EDIT_CAPACITY, 'p');
  std::vector<std::string> screen;
  // The bound counts the prompt's two columns, and substr stops at the text's end for the last,
  // shorter row. The window is 80 rows high so that nothing scrolls out of it.
  for (std::size_t at = 0; at < 2 + room.size(); at += 80) {
    screen.push_back(("> " + room).substr(at, 80));
  }
  screen.push_back("> next");
  run({"what is past a line's room is dropped, the bell rung, the line too long; the next whole",
       80,
       80,
       {{"",
         "> ",
         LineKind::ANSWER,
         {typed(PASTE + std::string(5000, 'p') + "\rnext" + PASTED)},
         TOO_LONG + room},
        {"", "> ", LineKind::ANSWER, {typed("\r")}, "next"}},
       screen});
  // One bell for the whole paste, not one for each byte dropped.
  EXPECT_EQ(terminal->screen.bells, 1);
}

TEST_F(LineEditorTest, APasteWithoutALineEndLeavesTheNextItsRoom) {
  // Either paste alone fits a line's room, but 6000 bytes together do not. If the first were still
  // counted, the second would be cut and marked as too long.
  std::string first(3000, 'p');
  std::string second(3000, 'q');
  std::vector<std::string> screen;
  for (const std::string& line : {first, second}) {
    for (std::size_t at = 0; at < 2 + line.size(); at += 80) {
      screen.push_back(("> " + line).substr(at, 80));
    }
  }
  run({"a paste whose last line was taken open does not count against the next paste's line",
       80,
       80,
       {{"", "> ", LineKind::ANSWER, {typed(PASTE + first + PASTED + "\r")}, first},
        {"", "> ", LineKind::ANSWER, {typed(PASTE + second + PASTED + "\r")}, second}},
       screen});
}

TEST_F(LineEditorTest, TheScreenShowsTheLineAsItIs) {
  // With the two columns of the prompt this fills 40 exactly, the width at which a terminal has
  // not yet wrapped but has no column left.
  std::string x38(38, 'x');
  // 45 characters, 47 with the prompt: one row at 60 columns, two at 30. That is why the expected
  // rows split it after 28.
  std::string long_line = "echo " + std::string(40, 'y');
  // 102 columns with the prompt, so six rows at a width of 20, more than the window's four.
  std::string hundred(100, 'x');
  std::string sixty(60, 'z');
  // Where a read names its own screen, it is checked before the next read changes it. The others
  // are judged by the window at the end, which also shows whether the rows above the prompt
  // survived the redraws.
  Case cases[] = {
      {"widening a line that fills its row exactly leaves one prompt",
       40,
       10,
       {{"", "> ", LineKind::ANSWER, {typed(x38), resized(60, 10), typed("y\r")}, x38 + "y"}},
       {"> " + x38 + "y"}},
      {"narrowing: the line and the cursor where they are",
       40,
       10,
       {{"",
         "> ",
         LineKind::ANSWER,
         {typed(sixty + ESC + "[D" + ESC + "[D"), resized(25, 10), typed("Q")},
         END_OF_INPUT,
         {"> " + std::string(23, 'z'), std::string(25, 'z'), std::string(10, 'z') + "Qzz"}}},
       {"> " + std::string(23, 'z'), std::string(25, 'z'), std::string(10, 'z') + "Qzz"}},
      {"a resize while stopped is seen after fg",
       60,
       10,
       {{"",
         "> ",
         LineKind::COMMAND,
         {typed(long_line),
          signal(TERMINAL_STOP, SignalAction::STOP, "[1]+  Stopped\r\n$ fg\r\n", 30, 10), answer(),
          typed("!\r")},
         long_line + "!"}},
       {"> " + long_line.substr(0, 28), long_line.substr(28), "[1]+  Stopped", "$ fg",
        "> " + long_line.substr(0, 28), long_line.substr(28) + "!"}},
      {"a line taller than the window shows the rows around the cursor",
       20,
       4,
       {{"",
         "> ",
         LineKind::ANSWER,
         {typed(hundred + "\x01Q")},
         END_OF_INPUT,
         {"> Q" + std::string(17, 'x'), std::string(20, 'x'), std::string(20, 'x'),
          std::string(20, 'x')}}},
       {"> Q" + std::string(17, 'x'), std::string(20, 'x'), std::string(20, 'x'),
        std::string(20, 'x')}},
      {"a resize while the terminal is asked where the prompt starts after a stop: drawn at the "
       "new size, the rows above kept",
       20,
       2,
       {{"",
         "> ",
         LineKind::COMMAND,
         {typed(long_line), signal(TERMINAL_STOP, SignalAction::STOP, "[1]+  Stopped\r\n$ fg\r\n"),
          resized(60, 10), answer(), typed("\r")},
         long_line}},
       {"> " + long_line, "[1]+  Stopped", "$ fg", "> " + long_line}},
      {"a stop while a paste is read, then two resizes: each drawing goes out before the next "
       "resize is taken, the rows above kept",
       32,
       10,
       {{"above\r\n",
         "> ",
         LineKind::ANSWER,
         {typed("ab\x01" + PASTE), signal(TERMINAL_STOP, SignalAction::STOP, "$ fg\r\n"),
          resized(1, 1), resized(40, 10), typed("cd" + PASTED + "\r")},
         "cdab"}},
       {"above", "> ab", "$ fg", "> ab", "a", "> cdab"}},
      {"a line that filled the window, the window grown: drawn again below, the rows above kept",
       20,
       4,
       {{"", "> ", LineKind::ANSWER, {typed("top\r")}, "top"},
        {"", "> ", LineKind::ANSWER, {typed(hundred), resized(60, 10), typed("\r")}, hundred}},
       {"> top", "> " + std::string(58, 'x'), std::string(42, 'x'), "> " + std::string(58, 'x'),
        std::string(42, 'x')}},
      {"what runs from a tall line is what it shows",
       20,
       4,
       {{"", "> ", LineKind::ANSWER, {typed(hundred + "\x01Q\r")}, "Q" + hundred}},
       {std::string(20, 'x'), std::string(20, 'x'), std::string(3, 'x')}},
      {"the next prompt keeps a program's full last row, and starts below it",
       80,
       10,
       {{std::string(80, 'o'), "> ", LineKind::ANSWER, {answer(), typed("ls\r")}, "ls"}},
       {std::string(80, 'o'), "> ls"}},
      {"a prompt after a program's unended text of more than a row: a resize lays both out again",
       80,
       10,
       {{std::string(100, '0'),
         "> ",
         LineKind::ANSWER,
         {answer(), typed("ab"), resized(120, 10), answer(), typed("!"), resized(50, 10), answer(),
          typed("?\r")},
         "ab!?"}},
       {std::string(50, '0'), std::string(50, '0'), "> ab!?"}},
      {"resizes in a row: each of the terminal's answers goes to its own question, none is a key",
       80,
       10,
       {{"", "> ", LineKind::ANSWER, {typed("abcdef\r")}, "abcdef"},
        {"xyz",
         "> ",
         LineKind::ANSWER,
         {answer(), typed("ab"), resized(60, 10), resized(70, 10), answer(), answer(), typed("\r")},
         "ab"}},
       {"> abcdef", "xyz> ab"}},
      {"the next prompt keeps the rows a program moved the cursor above",
       80,
       10,
       {{"a\r\nb\r\nc\r\n" + ESC + "[2A",
         "> ",
         LineKind::ANSWER,
         {answer(), typed("l"), silence(), typed("x\x7fs\r")},
         "ls"}},
       {"a", "> ls", "c"}},
      {"a line emptied and ended in one burst shows empty",
       80,
       10,
       {{"", "> ", LineKind::ANSWER, {typed("abc"), typed("\x15\x04")}, END_OF_INPUT}},
       {">"}},
      {"bytes of no well-formed UTF-8 (an overlong form, a surrogate) show as '?' each",
       80,
       10,
       {{"",
         "> ",
         LineKind::ANSWER,
         {typed("a\xe0\x81\x81\xed\xa0\x80" + ESC + "[D!\r")},
         "a\xe0\x81\x81\xed\xa0!\x80"}},
       {"> a" + std::string(5, '?') + "!?"}},
      {"the terminal's reports are no keys: a mouse click, a colour, a DCS reply",
       80,
       10,
       {{"",
         "> ",
         LineKind::ANSWER,
         {typed("ec" + ESC + "[M !!ho" + ESC + "]11;rgb:0000/0000/0000\x07 h" + ESC +
                "P>|tmux 3.3a" + ESC + "\\i\r")},
         "echo hi"}},
       {"> echo hi"}},
      {"an accent goes with its letter, is drawn with it, and a joined emoji takes two columns",
       80,
       10,
       {{"",
         "> ",
         LineKind::ANSWER,
         {typed("ab e\xcc\x81\x7f"
                "c\r")},
         "ab c"},
        {"",
         "> ",
         LineKind::ANSWER,
         {typed("e\xcc\x81t\xcc\x81" + ESC + "[D!\r")},
         "e\xcc\x81!t\xcc\x81"},
        {"",
         "> ",
         LineKind::ANSWER,
         {typed("\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9x" + ESC + "[D" + ESC + "[D!")},
         END_OF_INPUT}},
       {"> ab c", "> e\xcc\x81!t\xcc\x81", "> !\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9x"}},
  };
  // Each run() replaces the terminal, so the two checks below see the last case only. A case added
  // to the table must go before the emoji one.
  for (const Case& c : cases) run(c);
  // The cursor after the emoji and the x, moved back over both: at the '!'.
  EXPECT_EQ(terminal->screen.cursor_row(), 2);
  // Two columns of prompt and one for the '!'. An emoji sequence counted as two characters would
  // have needed a third Left to get back here.
  EXPECT_EQ(terminal->screen.cursor_column(), 3);
}

// Whatever the locale, the editor knows the columns of what it draws: in
// one that is not UTF-8 a byte past ASCII shows as '?', whatever the
// terminal makes of it, and the rows above the prompt stay as they are.
TEST_F(LineEditorTest, ALocaleThatIsNotUtf8KeepsTheEditorInItsRows) {
  // Two bytes, so thirty of them are 60 characters to an editor without UTF-8, and each is drawn
  // as one '?'.
  std::string e_acute = "\xc3\xa9";
  std::string thirty;
  for (int i = 0; i < 30; ++i) thirty += e_acute;
  // Prompt and "echo " take 30 columns, which leaves 50 for the first row. Backspace takes one
  // byte of the 60, so 59 '?' remain: 50 and then 9.
  Case c{"30 UTF-8 letters typed in the C locale, then Left and Backspace",
         80,
         10,
         {{"line one\r\nline two\r\n",
           R,
           LineKind::COMMAND,
           {answer(), typed("echo " + thirty), typed(ESC + "[D"), typed("\x7f")},
           END_OF_INPUT}},
         {"line one", "line two", R + "echo " + std::string(50, '?'), std::string(9, '?')}};
  c.ascii_locale = true;
  run(c);
  EXPECT_EQ(terminal->screen.cursor_row(), 3);
  // Left puts the cursor before the last of the 60 bytes and Backspace removes the one before it,
  // leaving it after 58. Fifty of those are in the row above, so it stands at column 8.
  EXPECT_EQ(terminal->screen.cursor_column(), 8);
}

// A line that ends exactly at the right margin: the cursor goes where the
// next character goes, at the start of the next row, and Enter takes no
// row more.
TEST_F(LineEditorTest, ALineThatFillsItsRowLeavesTheCursorOnTheNext) {
  // Two columns of prompt and these 18 fill a row of 20 exactly.
  std::string x18(18, 'x');
  run({"a full row",
       20,
       10,
       {{"", "> ", LineKind::ANSWER, {typed(x18)}, END_OF_INPUT}},
       {"> " + x18}});
  // A terminal that has just written its last column usually holds the cursor there until the next
  // character. The editor must have ended that state, or the cursor would be seen on the wrong
  // row.
  EXPECT_FALSE(terminal->screen.waits_to_wrap());
  EXPECT_EQ(terminal->screen.cursor_row(), 1);
  EXPECT_EQ(terminal->screen.cursor_column(), 0);
  run({"a full row, then Enter and the next line",
       20,
       10,
       {{"", "> ", LineKind::ANSWER, {typed(x18 + "\r")}, x18},
        {"", "> ", LineKind::ANSWER, {typed(x18 + "yy" + ESC + "[D" + ESC + "[D\r")}, x18 + "yy"},
        {"", "> ", LineKind::ANSWER, {typed("ab\r")}, "ab"}},
       {"> " + x18, "> " + x18, "yy", "> ab"}});
  // At 30 columns both texts would fit in one row, 20 and 4. The full row must therefore have been
  // closed by a real line end: rows that had only wrapped would be joined when the window widens.
  run({"a full row given, then a resize: the next prompt stays a line of its own",
       20,
       10,
       {{"", "> ", LineKind::ANSWER, {typed(x18 + "\r")}, x18},
        {"", "> ", LineKind::ANSWER, {typed("ab"), resized(30, 10), typed("\r")}, "ab"}},
       {"> " + x18, "> ab"}});
  // At 10 columns the line takes two full rows and the cursor one more. With the two rows above
  // that is five in a window of four, so only "above1" may scroll away.
  run({"a full row, the cursor in it, narrowed where the rows fill the window: the rows above stay",
       20,
       4,
       {{"above1\r\nabove2\r\n",
         "> ",
         LineKind::ANSWER,
         {answer(), typed(x18 + ESC + "[D"), resized(10, 4), typed("\r")},
         x18}},
       {"above2", "> xxxxxxxx", "xxxxxxxxxx"}});
}

TEST_F(LineEditorTest, KeysNamesAndHistory) {
  // Set before the runs, since each case makes a new editor that loads its history from here.
  history.lines = {"echo from the file"};
  // A typed Tab at a command prompt puts an awkward name in single quotes, while at an answer
  // prompt "y" stays as typed because its only match holds a '&'. The completed lines end with a
  // blank, which the expected screens do not show. The string with a NUL is built with its length,
  // as a plain literal would end at the NUL.
  Case cases[] = {
      {"Shift-F3 is F3, the keypad's Enter is Enter, Alt-[ is nothing and the key after it a key",
       80,
       10,
       {{"", "> ", LineKind::ANSWER, {typed("dir /w\r")}, "dir /w"},
        {"", "> ", LineKind::ANSWER, {typed(ESC + "[1;2R\r")}, "dir /w"},
        {"", "> ", LineKind::ANSWER, {typed(ESC + "["), silence(), typed("x" + ESC + "OM")}, "x"}},
       {"> dir /w", "> dir /w", "> x"}},
      {"a pasted Tab completes nothing; a typed one offers no name the interpreter would misread",
       80,
       10,
       {{"", "> ", LineKind::ANSWER, {typed(PASTE + "a\t" + PASTED + "\r")}, "a\t"},
        {"", "> ", LineKind::ANSWER, {typed("y\t\r")}, "y"},
        {"", R, LineKind::COMMAND, {typed("cat x\t\r")}, "cat 'x;touch${IFS}PWNED;y.pld' "},
        {"", R, LineKind::COMMAND, {typed("cat ~/no\t\r")}, "cat ~/notes.txt "}},
       {"> a^I", "> y", R + "cat 'x;touch${IFS}PWNED;y.pld'", R + "cat ~/notes.txt"}},
      {"the second Tab lists the names, a control or a turn of direction as '?'",
       80,
       10,
       {{"", "> ", LineKind::ANSWER, {typed("p\t\t")}, END_OF_INPUT}},
       {"> p", "part-a.pld  part-b.pld  p?c1        p?gnp.exe", "> p"}},
      {"a line holding a NUL or a 0x1A joins no history; the file's lines are recalled",
       80,
       10,
       {{"", R, LineKind::COMMAND, {typed(std::string("a\0b\r", 4))}, std::string("a\0b", 3)},
        {"", R, LineKind::COMMAND, {typed("c\x1a\r")}, "c\x1a"},
        {"", R, LineKind::COMMAND, {typed("ok\r")}, "ok"},
        {"", R, LineKind::COMMAND, {typed(ESC + "[A" + ESC + "[A\r")}, "echo from the file"}},
       {R + "a^@b", R + "c^Z", R + "ok", R + "echo from the file"}},
  };
  for (const Case& c : cases) run(c);
  // The two lines with a NUL and a 0x1A are missing here, and recall passes over them too: the
  // first Up finds "ok", the second the file's line. A recalled line is appended again when it is
  // given.
  EXPECT_EQ(history.appended, (std::vector<std::string>{"ok", "echo from the file"}));
}

TEST_F(LineEditorTest, SignalsGiveTheTerminalBack) {
  run({"Ctrl-C: the line ends where it stands, the terminal given back",
       80,
       10,
       {{"",
         "> ",
         LineKind::ANSWER,
         {typed("abc"), signal(INTERRUPT, SignalAction::END)},
         END_OF_INPUT}},
       {"> abc"}});
  // The signal must reach its usual effect once the editor has finished with the terminal, exactly
  // once and with its own number. The cursor is then below the line, so what is printed next does
  // not overwrite it.
  EXPECT_EQ(terminal->delivered, std::vector<int>{INTERRUPT});
  EXPECT_EQ(terminal->screen.cursor_row(), 1);
}

// A paste of 5 MiB in one line: what is past the line's room costs next
// to nothing.
TEST_F(LineEditorTest, ALargePasteIsCheap) {
  // Built without run(), so that the clock covers read_line alone and not the making of the script
  // or the screen checks.
  constexpr std::size_t SIZE = 5 << 20;
  terminal = std::make_unique<ScriptedTerminal>(80, 25, true);
  editor = std::make_unique<LineEditor>(*terminal, EditorServices{files, &history, "/home/u"});
  terminal->add({typed(PASTE + std::string(SIZE, 'p') + PASTED + "\r")});
  // Processor time, not time on the wall, so a busy machine disturbs the measure less. For 5242880
  // bytes the limit below comes to about 2.6 seconds.
  std::clock_t start = std::clock();
  ConsoleLine line{};
  ASSERT_EQ(editor->read_line({"> ", 2, 0}, LineKind::ANSWER, 80, line), LineReadResult::LINE);
  double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  // The text kept is a full line's room, and the one byte more is the line's end.
  EXPECT_EQ(line.length, EDIT_CAPACITY + 1);
  // Fewer than 5242 reads for the whole paste, which is more than 1000 bytes a read on average.
  // Reading byte by byte would take millions.
  EXPECT_LT(terminal->reads, SIZE / 1000) << "a paste is read in large reads";
  // Well under a microsecond a byte, also with the sanitizers.
  EXPECT_LT(seconds / SIZE, 0.5e-6) << seconds << " s";
}

}  // namespace
}  // namespace druv
