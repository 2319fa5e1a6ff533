/*
 * Holds the JSON reader to the exact wording and position of its refusals, which refusal_of hands
 * back as text to compare, and to the numbers and escapes it must accept.
 */
#include "json.h"

#include <gtest/gtest.h>

#include <string>

#include "refusal.h"

namespace galfit {
namespace {

// Text that parses gives an empty string, which equals none of the expected messages, so malformed
// text that is accepted fails.
std::string refusal_of(const std::string& text) {
  try {
    parse_json(text);
  } catch (const Refusal& refusal) {
    return refusal.what();
  }
  return "";
}

// Every malformed text is refused in one line that says where, by line
// and column, and what.
TEST(Json, RefusesMalformedTextSayingWhere) {
  struct Case {
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {"{\"a\":-}", "at line 1, column 7: a minus sign without a number"},
      {"-", "at line 1, column 2: a minus sign without a number"},
      {"{\n  \"a\": [1,\n  x]}", "at line 3, column 3: expected a value"},
      {"[1234567890123456789]", "at line 1, column 20: a number out of range"},
      {"[1.5]", "at line 1, column 3: a number that is not a whole number"},
      {"{\"a\" 1}", "at line 1, column 6: expected ':'"},
      {"\"open", "at line 1, column 6: a string without its closing quote"},
      {"[\"\\u12\"]", "at line 1, column 7: a \\u escape without four hex digits"},
      {"{}\n\n  {}", "at line 3, column 3: text after the end of the document"},
      {"", "at line 1, column 1: expected a value"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(refusal_of(c.text), std::string("the netlist's JSON is malformed ") + c.line)
        << c.text;
  // The 65th bracket is read before the depth is refused, hence column 66.
  std::string deep(65, '[');
  EXPECT_EQ(refusal_of(deep),
            "the netlist's JSON is malformed at line 1, column 66: nested too "
            "deeply");
}

TEST(Json, ReadsNumbersToTheirLimits) {
  // Eighteen digits are accepted; the table above has a nineteenth refused at column 20.
  JsonValue v = parse_json("[-123456789012345678, 0, 7, \"\\u0041\"]");
  ASSERT_EQ(v.items.size(), 4u);
  EXPECT_EQ(v.items[0].number, -123456789012345678LL);
  EXPECT_EQ(v.items[2].number, 7);
  EXPECT_EQ(v.items[3].text, "A");
  // The second argument admits fractions and exponents, refused without it as 1.5 is above.
  EXPECT_DOUBLE_EQ(parse_json("2.5e1", true).real, 25.0);
}

}  // namespace
}  // namespace galfit
