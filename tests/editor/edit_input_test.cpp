// What the editor reads before a prompt takes it: a paste read through its
// end mark into lines of text, never a byte past it; the cursor's answer
// found among other bytes.
#include "editor/edit_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace druv {
namespace {

struct PasteRead {
  std::vector<std::string> lines;  // a line without its end ends with '|'
  std::size_t taken;               // the bytes read up to the end mark
  bool answer_taken;
};

// Reads BYTES as the paste after its start mark, as the editor does: no
// more at once than the reader has room for.
PasteRead read_paste(const std::string& bytes, bool answer_owed = false) {
  static PastedLines pasted;
  PasteReader reader(pasted, answer_owed);
  std::size_t at = 0;
  bool ended = false;
  while (!ended && at < bytes.size()) {
    std::size_t room = reader.room();
    EXPECT_GT(room, 0u);
    for (std::size_t i = 0; i < room && at < bytes.size() && !ended; ++i) {
      ended = reader.take(static_cast<unsigned char>(bytes[at++]));
    }
  }
  if (!ended) reader.finish();
  PasteRead read{{}, at, reader.answer_taken()};
  while (!pasted.empty()) {
    const char* text = nullptr;
    std::size_t length = 0;
    bool whole = false;
    pasted.take(&text, &length, &whole);
    read.lines.push_back(std::string(text, length) + (whole ? "" : "|"));
  }
  return read;
}

TEST(EditInputTest, APasteIsReadThroughItsEndMarkAndNoFurther) {
  struct Case {
    const char* bytes;
    std::vector<std::string> lines;
    std::size_t taken;
  } cases[] = {
      {"ls\r\x1b[201~typed", {"ls"}, 9},
      {"a\r\nb\nc\rd\x1b[201~", {"a", "b", "c", "d|"}, 14},
      {"\r\r\n\x1b[201~", {"", ""}, 9},
      // An Esc that starts no end mark is text, whatever follows it.
      {"\x1b[A\x1b[20\x1b[201~", {"\x1b[A\x1b[20|"}, 13},
      {"\x1b\x1b[201~x", {"\x1b|"}, 7},
      // No end mark: what came is the paste.
      {"abc\x1b[20", {"abc\x1b[20|"}, 7},
  };
  for (const Case& c : cases) {
    PasteRead read = read_paste(c.bytes);
    EXPECT_EQ(read.lines, c.lines) << c.bytes;
    EXPECT_EQ(read.taken, c.taken) << c.bytes;
  }
}

TEST(EditInputTest, TheCursorsAnswerInsideAPasteIsTakenOutWhenOwed) {
  PasteRead owed = read_paste("ec\x1b[12;40Rho\r\x1b[201~", true);
  EXPECT_EQ(owed.lines, std::vector<std::string>{"echo"});
  EXPECT_TRUE(owed.answer_taken);
  PasteRead not_owed = read_paste("ec\x1b[12;40Rho\r\x1b[201~");
  EXPECT_EQ(not_owed.lines, std::vector<std::string>{"ec\x1b[12;40Rho"});
}

TEST(EditInputTest, TheCursorsAnswerIsToldFromWhatLooksLikeIt) {
  struct Case {
    const char* bytes;
    CursorAnswer answer;
    int column;
  } cases[] = {
      {"\x1b[13;1R", CursorAnswer::WHOLE, 1},  {"\x1b[1;80R", CursorAnswer::WHOLE, 80},
      {"\x1b[13;", CursorAnswer::SO_FAR, 0},   {"\x1b[;1R", CursorAnswer::NO, 0},
      {"\x1b[13R", CursorAnswer::NO, 0},       {"\x1b[1;2;3R", CursorAnswer::NO, 0},
      {"\x1b[123456;1R", CursorAnswer::NO, 0}, {"\x1bO", CursorAnswer::NO, 0},
  };
  for (const Case& c : cases) {
    int column = 0;
    std::string bytes = c.bytes;
    EXPECT_EQ(match_cursor_answer(reinterpret_cast<const unsigned char*>(bytes.data()),
                                  bytes.size(), &column),
              c.answer)
        << bytes.substr(1);
    EXPECT_EQ(column, c.column) << bytes.substr(1);
  }
}

TEST(EditInputTest, TypedAheadKeepsItsOrderAcrossTakes) {
  static TypedAhead typed;
  for (char c : std::string("echo one\r\x1b[2;1R")) typed.add(static_cast<unsigned char>(c));
  typed.drop_last(6);
  unsigned char bytes[4];
  std::string taken;
  for (std::size_t got; (got = typed.take(bytes, sizeof bytes)) > 0;) {
    taken.append(reinterpret_cast<char*>(bytes), got);
  }
  EXPECT_EQ(taken, "echo one\r");
  EXPECT_TRUE(typed.empty());
}

}  // namespace
}  // namespace druv
