#include "platform/text_stream.h"

#include "fake_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Reads TEXT with peek_text wherever it gives text and get() elsewhere,
// marking each piece of text with [ ].
std::string read_in_runs(const std::string& text) {
  StringSource source(text);
  TextStream stream(&source);
  std::string read;
  for (int rounds = 0; rounds < 100; ++rounds) {
    const char* run;
    std::size_t length = stream.peek_text('~', &run);
    if (length > 0) {
      read += "[" + std::string(run, length) + "]";
      long newlines = std::count(run, run + length, '\n');
      stream.consume_text(length, newlines);
      continue;
    }
    int c = stream.get();
    if (c == END) break;
    read += static_cast<char>(c);
  }
  return read;
}

TEST(TextStreamTest, TextStopsAtCrControlZAndTheStopCharacter) {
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
      // Line ends of a lone LF are plain text, counted as they are taken.
      {"a\nb\nc~d", "a[\nb\nc]~[d]"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_in_runs(c.text), c.read) << c.text;
}

TEST(TextStreamTest, NoRunWhileAPushedBackCharacterWaits) {
  StringSource source("abc\nd");
  TextStream stream(&source);
  EXPECT_EQ(stream.get(), 'a');
  stream.unget('a');
  const char* run;
  EXPECT_EQ(stream.peek_text('~', &run), 0u);
  EXPECT_EQ(stream.get(), 'a');
  ASSERT_EQ(stream.peek_text('~', &run), 4u);
  EXPECT_EQ(std::string(run, 4), "bc\nd");
  stream.consume_text(3, 1);
  EXPECT_EQ(stream.offset(), 4);
  EXPECT_EQ(stream.line_number(), 2);
  EXPECT_EQ(stream.get(), 'd');
}

// The stream reads its source in blocks of this size.
constexpr std::size_t BLOCK = 4096;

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

TEST(TextStreamTest, SkipThroughCountsWhatItReadsOverAndStopsAtControlZ) {
  struct Case {
    std::string text;
    bool found;
    long line;  // after the skip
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
    EXPECT_EQ(stream.skip_through('.'), c.found) << c.text.substr(c.text.size() - 8);
    EXPECT_EQ(stream.line_number(), c.line) << c.text.substr(c.text.size() - 8);
    EXPECT_EQ(stream.offset(), c.offset) << c.text.substr(c.text.size() - 8);
    int reads = source.reads;
    EXPECT_EQ(stream.get(), c.next) << c.text.substr(c.text.size() - 8);
    if (c.next == END) {
      EXPECT_EQ(source.reads, reads) << "asked again after the end";
    }
  }
}

TEST(TextStreamTest, SkipRunLeavesAPushedBackCharacterAndTheStopsToGet) {
  StringSource source("ab cd\tef");
  TextStream stream(&source);
  EXPECT_EQ(stream.get(), 'a');
  stream.unget('a');
  EXPECT_EQ(stream.skip_run(' ', '\t'), 0u);
  EXPECT_EQ(stream.get(), 'a');
  EXPECT_EQ(stream.skip_run(' ', '\t'), 1u);
  EXPECT_EQ(stream.get(), ' ');
  EXPECT_EQ(stream.skip_run(' ', '\t'), 2u);
  EXPECT_EQ(stream.get(), '\t');
  EXPECT_EQ(stream.offset(), 6);
}

}  // namespace
}  // namespace druv
