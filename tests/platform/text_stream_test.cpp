#include "platform/text_stream.h"

#include "fake_platform.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace druv {
namespace {

// Every character up to and including the first END_OF_TEXT.
std::vector<int> read_all(TextStream& stream) {
  std::vector<int> characters;
  for (int c = 0; c != END_OF_TEXT && characters.size() < 100;) {
    c = stream.get();
    characters.push_back(c);
  }
  return characters;
}

constexpr int END = END_OF_TEXT;

TEST(TextStreamTest, DecodesDosTextLineEnds) {
  struct Case {
    std::string bytes;
    std::vector<int> characters;
  } cases[] = {
      {"a\r\nb", {'a', '\n', 'b', END}},
      {"a\nb", {'a', '\n', 'b', END}},
      {"a\rb", {'a', '\r', 'b', END}},
      {"\r\r\n", {'\r', '\n', END}},
      {"\n\r", {'\n', '\r', END}},
      {"\r\r", {'\r', '\r', END}},
      {"\r\x1a\n", {'\r', END}},
      {std::string("\xff\xfe\0x", 4), {0xff, 0xfe, 0x00, 'x', END}},
      {"ab\x1a"
       "cd\n",
       {'a', 'b', END}},
      {"\x1a", {END}},
      {"", {END}},
  };
  for (const Case& c : cases) {
    StringSource source(c.bytes, true);
    TextStream stream(&source);
    EXPECT_EQ(read_all(stream), c.characters) << testing::PrintToString(c.bytes);
  }
}

TEST(TextStreamTest, EndIsStickyAndTheSourceIsNotAskedAgain) {
  for (std::string bytes : {"ab\x1a"
                            "cd\n",
                            "ab"}) {
    StringSource source(bytes, true);
    TextStream stream(&source);
    read_all(stream);
    int reads = source.reads;
    EXPECT_EQ(reads, 3) << "the byte that ends the stream is the last one read";
    EXPECT_EQ(stream.get(), END);
    EXPECT_TRUE(stream.at_end());
    EXPECT_EQ(stream.get(), END);
    EXPECT_EQ(source.reads, reads);
  }
}

TEST(TextStreamTest, OneCharacterOfPushBack) {
  StringSource source("ab\r\nc", true);
  TextStream stream(&source);
  EXPECT_EQ(stream.get(), 'a');
  stream.unget('a');
  EXPECT_FALSE(stream.at_end());
  EXPECT_EQ(stream.get(), 'a');
  EXPECT_EQ(stream.get(), 'b');
  EXPECT_EQ(stream.get(), '\n');
  stream.unget('\n');
  EXPECT_EQ(stream.get(), '\n');
  EXPECT_EQ(stream.get(), 'c');
  EXPECT_EQ(stream.get(), END);
  stream.unget(END);
  EXPECT_EQ(stream.get(), END);
}

TEST(TextStreamTest, AtEndLooksWithoutConsuming) {
  StringSource source("a\rb", true);
  TextStream stream(&source);
  EXPECT_FALSE(stream.at_end());
  EXPECT_FALSE(stream.at_end());
  EXPECT_EQ(stream.get(), 'a');
  EXPECT_FALSE(stream.at_end());
  EXPECT_EQ(stream.get(), '\r');
  EXPECT_EQ(stream.get(), 'b');
  EXPECT_TRUE(stream.at_end());
  EXPECT_EQ(stream.get(), END);
}

TEST(TextStreamTest, PushBackAfterLookingAheadKeepsTheOrder) {
  StringSource source("ab", true);
  TextStream stream(&source);
  EXPECT_EQ(stream.get(), 'a');
  EXPECT_FALSE(stream.at_end());  // has looked at 'b'
  stream.unget('a');
  EXPECT_EQ(stream.get(), 'a');
  EXPECT_EQ(stream.get(), 'b');
  EXPECT_EQ(stream.get(), END);
}

TEST(TextStreamTest, LineNumberCountsNewlinesRead) {
  StringSource source("a\r\nb\rc\nd", true);
  TextStream stream(&source);
  std::vector<long> lines;
  for (int c = 0; c != END;) {
    c = stream.get();
    lines.push_back(stream.line_number());
  }
  // After: a \n b \r c \n d END
  EXPECT_EQ(lines, (std::vector<long>{1, 2, 2, 2, 2, 3, 3, 3}));
  StringSource again("x\ny", true);
  TextStream pushed(&again);
  pushed.get();
  pushed.unget(pushed.get());
  EXPECT_EQ(pushed.line_number(), 1) << "a pushed-back newline is not yet read";
  pushed.get();
  EXPECT_EQ(pushed.line_number(), 2);
}

// Reads TEXT with read_run wherever it gives text and get() elsewhere,
// marking each run with [ ].
std::string read_in_runs(const std::string& text) {
  StringSource source(text);
  TextStream stream(&source);
  std::string read;
  for (int rounds = 0; rounds < 100; ++rounds) {
    TextRun run = stream.read_run('~');
    if (run.length > 0) {
      read += "[" + std::string(run.text, run.length) + "]";
      continue;
    }
    int c = stream.get();
    if (c == END) break;
    read += static_cast<char>(c);
  }
  return read;
}

// A run ends after a line end, or before a CR, a Ctrl-Z or the stop.
TEST(TextStreamTest, RunsEndAtLineEndsCrControlZAndTheStop) {
  struct Case {
    std::string text;
    std::string read;
  } cases[] = {
      {"abc", "a[bc]"},  // the first get() fills the buffer
      {"ab\r\ncd~ef", "a[b]\n[cd]~[ef]"},
      {"ab\rcd", "a[b]\rc[d]"},  // the byte after a lone CR comes alone
      {"ab\x1a"
       "cd",
       "a[b]"},
      {"a\r\r\nb", "a\r\n[b]"},
      {"a\nb\n\nc~d", "a[\n][b\n][\n][c]~[d]"},
      {"a\r\nbc\r\nd\re~\r\n", "a\n[bc]\n[d]\re~\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_in_runs(c.text), c.read) << c.text;
}

TEST(TextStreamTest, NoRunWhileAPushedBackCharacterWaits) {
  StringSource source("abc\nd");
  TextStream stream(&source);
  EXPECT_EQ(stream.get(), 'a');
  stream.unget('a');
  EXPECT_EQ(stream.read_run('~').length, 0u);
  EXPECT_EQ(stream.get(), 'a');
  TextRun run = stream.read_run('~');
  EXPECT_EQ(std::string(run.text, run.length), "bc\n");
  EXPECT_EQ(stream.offset(), 4);
  EXPECT_EQ(stream.line_number(), 2);
  EXPECT_EQ(stream.get(), 'd');
}

// Runs read by read_runs, as the text they give with their line ends:
// checks that they end a line each but the last, and end as many as it says.
std::string read_lines(TextStream& stream, int stop, int lines) {
  std::string read;
  int ended = 0;
  bool open = false;  // a run that ended no line came before
  int said =
      stream.read_runs(stop, lines, [&](const char* text, std::size_t length, bool line_end) {
        EXPECT_FALSE(open) << "a run that ends no line is the last";
        read.append(text, length);
        if (line_end) read += '\n';
        ended += line_end ? 1 : 0;
        open = !line_end;
      });
  EXPECT_EQ(said, ended);
  EXPECT_LE(ended, lines);
  return read;
}

// Any mix of runs, runs of lines and characters reads what get() alone
// reads, and counts the lines and places alike, across the blocks of the
// source.
TEST(TextStreamTest, RunsReadWhatCharactersRead) {
  std::mt19937 random(7);
  const char pieces[] = "\r\n\x1a~ .abcdefgh";
  for (int round = 0; round < 60; ++round) {
    std::string text;
    while (text.size() < 3 * TextStream::BUFFER_SIZE + 100) {
      char piece = pieces[random() % (sizeof pieces - 1)];
      std::size_t times = random() % 6 == 0 ? random() % 200 : 1;
      // A Ctrl-Z ends the text: about one in a text, so most reach a block's end.
      if (piece == '\x1a') times = random() % 250 == 0 ? 1 : 0;
      text.append(times, piece);
    }
    StringSource alone_source(text);
    TextStream alone(&alone_source);
    StringSource mixed_source(text);
    TextStream mixed(&mixed_source);
    for (;;) {
      int stop = random() % 2 ? '~' : '.';
      std::string read;
      TextRun run{nullptr, 0};
      switch (random() % 8) {
        case 0:
        case 1: break;
        case 2:
        case 3:
        case 4:
          run = mixed.read_run(stop);
          read = std::string(run.text, run.length);
          break;
        default:
          read = read_lines(mixed, stop, static_cast<int>(random() % 4));
          run.length = read.size();
      }
      int c = END;
      if (run.length == 0) {
        c = mixed.get();
        if (c != END) read = std::string(1, static_cast<char>(c));
      }
      std::string expected;
      for (std::size_t i = 0; i < std::max<std::size_t>(read.size(), 1); ++i) {
        int next = alone.get();
        if (next != END) expected += static_cast<char>(next);
      }
      ASSERT_EQ(read, expected) << round;
      ASSERT_EQ(mixed.offset(), alone.offset()) << round;
      ASSERT_EQ(mixed.line_number(), alone.line_number()) << round;
      if (c == END && run.length == 0) break;
    }
  }
}

// The stream reads its source in blocks of this size.
constexpr std::size_t BLOCK = TextStream::BUFFER_SIZE;

TEST(TextStreamTest, LineEndsAcrossABlockBoundaryDecodeAsInOneBlock) {
  struct Case {
    std::string tail;  // after BLOCK - 1 plain bytes, so its CR ends the block
    std::vector<int> characters;
  } cases[] = {
      {"\r\nb", {'\n', 'b', END}},
      {"\rb", {'\r', 'b', END}},
      {"\r\r\n", {'\r', '\n', END}},
      {"\r\x1a"
       "b",
       {'\r', END}},
      {"\r", {'\r', END}},
  };
  for (const Case& c : cases) {
    StringSource source(std::string(BLOCK - 1, 'a') + c.tail);
    TextStream stream(&source);
    std::vector<int> characters;
    for (std::size_t i = 0; i < BLOCK + 10 && (characters.empty() || characters.back() != END);
         ++i) {
      int ch = stream.get();
      if (ch != 'a') characters.push_back(ch);
    }
    EXPECT_EQ(characters, c.characters) << testing::PrintToString(c.tail);
    EXPECT_EQ(stream.offset(), static_cast<long>(BLOCK - 1 + c.characters.size() - 1));
  }
}

// Reads over everything up to and including STOP in runs where it can;
// false when the end of the text came first.
bool read_through(TextStream& stream, int stop) {
  for (;;) {
    stream.read_run(stop);
    int c = stream.get();
    if (c == stop) return true;
    if (c == END) return false;
  }
}

TEST(TextStreamTest, RunsCountWhatTheyReadOverAndStopAtControlZ) {
  struct Case {
    std::string text;
    bool found;
    long line;  // after the stop
    long offset;
    int next;  // the character after it
  } cases[] = {
      // A CR LF split by the block boundary is one newline.
      {std::string(BLOCK - 1, 'x') + "\r\ny.z", true, 2, BLOCK + 2, 'z'},
      {std::string(BLOCK - 1, 'x') + "\r.z", true, 1, BLOCK + 1, 'z'},
      {std::string(BLOCK, 'x') + ".z", true, 1, BLOCK + 1, 'z'},
      {"a\nb\n.\n", true, 3, 5, '\n'},
      // A Ctrl-Z in the stretch read over ends the text, in any block.
      {std::string(5000, 'x') + "\x1a.z", false, 1, 5000, END},
      {"ab\x1a.z", false, 1, 2, END},
      {std::string(BLOCK - 1, 'x') + "\r\x1a.", false, 1, BLOCK, END},
      {"no stop", false, 1, 7, END},
  };
  for (const Case& c : cases) {
    StringSource source(c.text);
    TextStream stream(&source);
    EXPECT_EQ(read_through(stream, '.'), c.found) << c.text.substr(c.text.size() - 8);
    EXPECT_EQ(stream.line_number(), c.line) << c.text.substr(c.text.size() - 8);
    EXPECT_EQ(stream.offset(), c.offset) << c.text.substr(c.text.size() - 8);
    int reads = source.reads;
    EXPECT_EQ(stream.get(), c.next) << c.text.substr(c.text.size() - 8);
    if (c.next == END) {
      EXPECT_EQ(source.reads, reads) << "asked again after the end";
    }
  }
}

}  // namespace
}  // namespace druv
