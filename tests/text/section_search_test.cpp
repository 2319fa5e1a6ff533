#include "text/section_search.h"

#include "fake_platform.h"

#include <string>

#include <gtest/gtest.h>

namespace druv {
namespace {

// Whether the tag of tool c is found in TEXT, and what is left to read after it.
std::string search(const std::string& text) {
  StringSource source(text);
  TextStream in(&source);
  std::string result = find_section_tag(in, 'c') ? "found:" : "not found:";
  for (int c = in.get(); c != END_OF_TEXT; c = in.get()) result += static_cast<char>(c);
  return result;
}

TEST(SectionSearchTest, FindsFirstWordStartingWithTag) {
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {"#c\n-x", "found:\n-x"},
      {"ab #o #c\tx", "found:\tx"},
      {"#cxyz rest", "found: rest"},  // the whole word is read
      {"=see #c! -z", "found: -z"},   // inside any text
      {"#C x", "not found:"},         // the letter is not lowered
      {"# c x", "not found:"},
      {"#o x", "not found:"},
      {"#c\r\nx", "found:\nx"},  // CR LF is one white-space character
      {"\r#c\rx", "found:\rx"},  // a lone CR separates words
      {"\f#c x", "not found:"},  // form feed and vertical tab are
      {"#c\v x", "found: x"},    // word characters, not spaces
      {"#c\n\n", "found:\n\n"},
      // Nothing left after the word and its one white-space character.
      {"#c", "not found:"},
      {"#c\n", "not found:"},
      {"#c ", "not found:"},
      {"#c\r\n", "not found:"},
      {"#c\x1a\nx", "not found:"},
      {"#c \x1a"
       "x",
       "not found:"},
      {"", "not found:"},
      {" \n\t ", "not found:"},
      // Words of any length; only their first two characters count.
      {std::string(10000, 'w') + " #c\nx", "found:\nx"},
      {"#c" + std::string(300, 'y') + "\nx", "found:\nx"},
      {"#" + std::string(300, 'c') + " x", "found: x"},
      {"#o" + std::string(10000, 'c') + " x", "not found:"},
      // Words cut by the 4 KiB block boundary.
      {std::string(4095, ' ') + "#c x", "found: x"},
      {std::string(4094, 'q') + "#c #c x", "found: x"},
      {std::string(4095, 'w') + "\r\n#c x", "found: x"},
      {"#o" + std::string(5000, 'c') + "\x1a #c x", "not found:"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(search(c.text), c.expected) << c.text.substr(0, 40);
  }
}

}  // namespace
}  // namespace druv
