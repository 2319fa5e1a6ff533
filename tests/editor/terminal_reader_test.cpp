// The one reader of the terminal's bytes: tokens that keep every byte,
// parameters that saturate, the cursor's answers taken out wherever and
// whenever they come, each to its own question, and a paste read in large
// reads.
#include "editor/terminal_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted_terminal.h"

namespace druv {
namespace {

const std::string ESC = "\x1b";
const std::string PASTE = ESC + "[200~";
const std::string PASTED = ESC + "[201~";

const char* name_of(TokenKind kind) {
  switch (kind) {
    case TokenKind::TEXT: return "text";
    case TokenKind::CONTROL: return "csi";
    case TokenKind::SS3: return "ss3";
    case TokenKind::STRING: return "string";
    case TokenKind::MOUSE: return "mouse";
    case TokenKind::ESCAPE: return "esc";
    case TokenKind::BROKEN: return "broken";
    case TokenKind::CURSOR_ANSWER: return "answer";
    case TokenKind::PASTE_START: return "paste";
    case TokenKind::PASTE_END: return "/paste";
    case TokenKind::SIGNAL: return "signal";
    case TokenKind::TIMEOUT: return "timeout";
    case TokenKind::END: return "end";
  }
  return "?";
}

std::string raw_of(const Token& token) {
  return std::string(reinterpret_cast<const char*>(token.bytes), token.length);
}

// The kinds of the tokens of the script, one word each, up to its end;
// RAW gets their bytes, back to back.
std::string kinds_of(ScriptedTerminal& terminal, TerminalReader& reader, std::string* raw) {
  std::string kinds;
  for (Token token = reader.next(-1); token.kind != TokenKind::END; token = reader.next(-1)) {
    kinds += (kinds.empty() ? "" : " ") + std::string(name_of(token.kind));
    *raw += raw_of(token);
  }
  EXPECT_EQ(terminal.complaints, std::vector<std::string>{});
  return kinds;
}

TEST(TerminalReaderTest, TokensKeepEveryByte) {
  struct Case {
    std::string bytes;
    const char* kinds;
  } cases[] = {
      {"a\r\xc3\xa9", "text text text"},
      {ESC + "[1;5D" + ESC + "OP" + ESC + "O2R" + ESC + "[[A", "csi ss3 ss3 csi"},
      {ESC + "]11;rgb:0/0/0\x07" + ESC + "P>|t" + ESC + "\\" + ESC + "[M !!",
       "string string mouse"},
      {ESC + ESC + "[" + ESC + "x" + ESC + "[1\r", "esc broken broken broken text"},
      {ESC + "]0;t" + ESC + "[A", "string csi"},
      {ESC + "[12;40R" + ESC + "[201~", "answer csi"},
      {PASTE + "ls\r" + ESC + "[A" + ESC + "[20" + PASTED + "x",
       "paste text text text text text /paste text"},
  };
  for (const Case& c : cases) {
    ScriptedTerminal terminal(80, 24, true);
    terminal.begin_editing();
    terminal.add({typed(c.bytes)});
    TerminalReader reader(terminal);
    reader.set_utf8(true);
    std::string raw;
    EXPECT_EQ(kinds_of(terminal, reader, &raw), c.kinds) << c.bytes.substr(1);
    EXPECT_EQ(raw, c.bytes) << c.bytes.substr(1);
  }
}

TEST(TerminalReaderTest, ParametersSaturate) {
  struct Case {
    std::string bytes;
    int count;
    int first;
    int second;
    unsigned char marker;
    bool plain;
  } cases[] = {
      {ESC + "[4294967299~", 1, MOST_PARAMETER, -1, 0, true},
      {ESC + "[99999999999999;5R", 2, MOST_PARAMETER, 5, 0, true},
      {ESC + "[;7H", 2, -1, 7, 0, true},
      {ESC + "[?2004h", 1, 2004, -1, '?', true},
      {ESC + "[1$~", 1, 1, -1, 0, false},
      {ESC + "[D", 0, -1, -1, 0, true},
  };
  for (const Case& c : cases) {
    Token token{TokenKind::CONTROL, reinterpret_cast<const unsigned char*>(c.bytes.data()),
                c.bytes.size(), 0, SignalAction::END};
    SequenceParts parts = parts_of(token);
    EXPECT_EQ(parts.count, c.count) << c.bytes.substr(1);
    EXPECT_EQ(parts.parameters[0], c.first) << c.bytes.substr(1);
    EXPECT_EQ(parts.parameters[1], c.second) << c.bytes.substr(1);
    EXPECT_EQ(parts.marker, c.marker) << c.bytes.substr(1);
    EXPECT_EQ(parts.plain, c.plain) << c.bytes.substr(1);
  }
}

class TerminalReaderAnswers : public ::testing::Test {
 protected:
  void SetUp() override { terminal.begin_editing(); }

  // What next() gives up to the end of the script, raw.
  std::string rest() {
    std::string raw;
    kinds_of(terminal, reader, &raw);
    return raw;
  }

  ScriptedTerminal terminal{80, 24, false};
  TerminalReader reader{terminal};
};

// Two questions, the cursor moved between them: the answer that settles
// the last is the cursor's place now; what came among them is kept.
TEST_F(TerminalReaderAnswers, TheLastAnswerIsTheLastQuestions) {
  EXPECT_TRUE(reader.ask_cursor());
  terminal.write("abc", 3);
  EXPECT_TRUE(reader.ask_cursor());
  terminal.add({typed("x"), answer(), typed("y"), answer(), typed("z")});
  EXPECT_EQ(reader.await_answer(100), TerminalReader::Await::ANSWERED);
  EXPECT_EQ(reader.answered_column(), 4);
  EXPECT_FALSE(reader.awaits_answer());
  EXPECT_EQ(rest(), "xyz");
}

// An answer that comes after the wait for it is taken out all the same,
// in the typed bytes or in a paste, and so is one doubled; another that
// no question asked for is left for the keys.
TEST_F(TerminalReaderAnswers, ALateAnswerIsTakenOutWhereverItLands) {
  EXPECT_TRUE(reader.ask_cursor());
  terminal.add({typed("ab"), silence(), typed(PASTE + "ec"), answer(), typed("ho" + PASTED)});
  EXPECT_EQ(reader.await_answer(100), TerminalReader::Await::SILENCE);
  EXPECT_TRUE(reader.awaits_answer());
  EXPECT_EQ(rest(), "ab" + PASTE + "echo" + PASTED);
  EXPECT_TRUE(reader.ask_cursor());
  terminal.add({answer(), typed(ESC + "[1;1R" + "x" + ESC + "[1;2R")});
  EXPECT_EQ(reader.await_answer(100), TerminalReader::Await::ANSWERED);
  EXPECT_EQ(raw_of(reader.next(-1)), "x");
  EXPECT_EQ(reader.next(-1).kind, TokenKind::CURSOR_ANSWER);
}

// A terminal taken for one that does not answer is asked no more until
// its answer comes after all, which is taken out all the same.
TEST_F(TerminalReaderAnswers, ATerminalThatDoesNotAnswerIsAskedNoMoreUntilItAnswers) {
  EXPECT_TRUE(reader.ask_cursor());
  reader.stop_asking();
  EXPECT_FALSE(reader.ask_cursor());
  EXPECT_FALSE(reader.awaits_answer());
  terminal.add({typed("a"), answer(), typed("b")});
  EXPECT_EQ(reader.next(-1).length, 1u);
  EXPECT_EQ(reader.next(-1).bytes[0], 'b');
  EXPECT_TRUE(reader.ask_cursor());
}

// The time waited for an answer is counted from the question, for a
// terminal that has not answered yet and, longer, for one that has; what
// trickles in meanwhile does not make the wait longer.
TEST_F(TerminalReaderAnswers, AnAnswerIsWaitedForItsTimeFromTheQuestion) {
  EXPECT_TRUE(reader.ask_cursor());
  terminal.add({pause(250), typed("a"), pause(150), typed("b"), answer()});
  EXPECT_EQ(reader.answer_time_left(), FIRST_ANSWER_MS);
  EXPECT_EQ(reader.await_answer(400), TerminalReader::Await::SILENCE);
  EXPECT_EQ(terminal.now, 400);
  EXPECT_EQ(reader.answer_time_left(), FIRST_ANSWER_MS - 400);
  EXPECT_EQ(reader.await_answer(reader.answer_time_left()), TerminalReader::Await::ANSWERED);
  EXPECT_TRUE(reader.ask_cursor());
  EXPECT_EQ(reader.answer_time_left(), LATE_ANSWER_MS);
  EXPECT_EQ(rest(), "ab");
}

// While an answer is waited for, a paste that begins is handed over to be
// read whole; what was typed before it waits in order.
TEST_F(TerminalReaderAnswers, APasteThatBeginsWhileAnAnswerIsOwedIsReadWhole) {
  EXPECT_TRUE(reader.ask_cursor());
  terminal.add({typed("ab" + PASTE + "ls\r" + PASTED), answer(), typed("c")});
  EXPECT_EQ(reader.await_answer(100), TerminalReader::Await::PASTE);
  Token text = reader.next_pasted(1000);
  EXPECT_EQ(raw_of(text), "ls\r");
  EXPECT_EQ(reader.next_pasted(1000).kind, TokenKind::PASTE_END);
  EXPECT_EQ(reader.await_answer(100), TerminalReader::Await::ANSWERED);
  EXPECT_TRUE(reader.has_queued());
  EXPECT_EQ(rest(), "abc");
}

// 1 MiB of paste in reads of what waits, not a few bytes at a time.
TEST_F(TerminalReaderAnswers, APasteIsReadInLargeReads) {
  constexpr std::size_t SIZE = 1 << 20;
  terminal.add({typed(PASTE + std::string(SIZE, 'p') + PASTED + "x")});
  EXPECT_EQ(reader.next(-1).kind, TokenKind::PASTE_START);
  std::size_t pasted = 0;
  for (Token token = reader.next_pasted(1000); token.kind == TokenKind::TEXT;
       token = reader.next_pasted(1000)) {
    pasted += token.length;
  }
  EXPECT_EQ(pasted, SIZE);
  EXPECT_LT(terminal.reads, 100u);
  EXPECT_EQ(rest(), "x");
}

}  // namespace
}  // namespace druv
