/*
 * Turns JSON text into a tree of JsonValue by recursive descent, in one pass with no separate
 * token stage. The parsing methods share one cursor, at_: each starts where the one before stopped
 * and leaves it just past what it took. parse_value picks a reader by the next non-blank
 * character, and the object and array readers call it back with a greater depth. A fault leaves by
 * the exception fail throws, so the caller gets a whole tree or none.
 */
#include "json.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "refusal.h"

namespace galfit {

namespace {

// Nesting deeper than any netlist needs is refused, so that hostile input
// cannot exhaust the stack.
constexpr int kMaxDepth = 64;
constexpr std::size_t kMostDigits = 18;

class JsonParser {
 public:
  JsonParser(const std::string& text, bool fractions) : text_(text), fractions_(fractions) {}

  JsonValue parse_document() {
    JsonValue value = parse_value(0);
    skip_blanks();
    if (at_ < text_.size()) fail("text after the end of the document");
    return value;
  }

 private:
  // Where a fault is: the line and column (each from 1, a column a byte)
  // of AT_.
  [[noreturn]] void fail(const std::string& what) const {
    std::size_t end = std::min(at_, text_.size());
    std::size_t line = 1, line_start = 0;
    for (std::size_t i = 0; i < end; ++i) {
      if (text_[i] == '\n') {
        ++line;
        line_start = i + 1;
      }
    }
    throw Refusal("the netlist's JSON is malformed at line " + std::to_string(line) + ", column " +
                  std::to_string(end - line_start + 1) + ": " + what);
  }

  void skip_blanks() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }

  // Leaves at_ on the character it returns, so a caller can step over it with one ++at_. The '\0'
  // given at the end of the text starts no value and matches no punctuation, so callers end in
  // fail there.
  char peek() {
    skip_blanks();
    return at_ < text_.size() ? text_[at_] : '\0';
  }

  void expect(char c) {
    if (peek() != c) fail(std::string("expected '") + c + "'");
    ++at_;
  }

  // Matches a prefix and moves at_ only on success, so parse_value can try one word after another.
  // Of "nullx" it takes "null"; the x is then refused by whatever reads next.
  bool take_word(const char* word) {
    std::string w(word);
    if (text_.compare(at_, w.size(), w) != 0) return false;
    at_ += w.size();
    return true;
  }

  JsonValue parse_value(int depth) {
    // The document's own value has depth 0, so the first value refused is one inside 65 nested
    // containers.
    if (depth > kMaxDepth) fail("nested too deeply");
    JsonValue value;
    char c = peek();
    if (c == '{') return parse_object(depth);
    if (c == '[') return parse_array(depth);
    if (c == '"') {
      value.kind = JsonValue::Kind::String;
      value.text = parse_string();
    } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      value.kind = JsonValue::Kind::Number;
      // parse_number moves at_ past the whole part, so the start is kept for parse_fraction to
      // convert the number from its first character. With fractions on, 2.5e1 gives number 2 and
      // real 25.
      std::size_t start = at_;
      value.number = parse_number();
      value.real = fractions_ ? parse_fraction(start) : static_cast<double>(value.number);
    } else if (take_word("true")) {
      value.kind = JsonValue::Kind::Bool;
      value.boolean = true;
    } else if (take_word("false")) {
      // Only the kind is set, as boolean is false by default; null likewise needs nothing beyond
      // the default value.
      value.kind = JsonValue::Kind::Bool;
    } else if (!take_word("null")) {
      fail("expected a value");
    }
    return value;
  }

  JsonValue parse_object(int depth) {
    JsonValue value;
    value.kind = JsonValue::Kind::Object;
    expect('{');
    if (peek() == '}') return ++at_, value;
    for (;;) {
      // Also reached after a comma, so a trailing comma as in {"a":1,} is refused here. In an
      // array, parse_value refuses the ']' in the same way.
      if (peek() != '"') fail("expected a member name");
      std::string name = parse_string();
      expect(':');
      // Members are appended without a look for the same name, so duplicates stay in the list and
      // find returns the first.
      value.members.emplace_back(std::move(name), parse_value(depth + 1));
      if (peek() == '}') return ++at_, value;
      expect(',');
    }
  }

  JsonValue parse_array(int depth) {
    JsonValue value;
    value.kind = JsonValue::Kind::Array;
    expect('[');
    if (peek() == ']') return ++at_, value;
    for (;;) {
      value.items.push_back(parse_value(depth + 1));
      if (peek() == ']') return ++at_, value;
      expect(',');
    }
  }

  // A whole number: an optional minus, then at most 18 digits, so that
  // its value is one a long long holds.
  long long parse_number() {
    bool negative = text_[at_] == '-';
    if (negative) ++at_;
    std::size_t first = at_;
    long long value = 0;
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
      // Tested before the digit is added, so the 19th digit fails while value still fits. Leading
      // zeros are accepted and count as digits.
      if (at_ - first == kMostDigits) fail("a number out of range");
      value = value * 10 + (text_[at_++] - '0');
    }
    if (at_ == first) fail("a minus sign without a number");
    if (!fractions_ && at_ < text_.size() &&
        (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E'))
      fail("a number that is not a whole number");
    return negative ? -value : value;
  }

  // The fraction and exponent after a number's whole part, if any, and
  // the value of the whole number that began at START.
  double parse_fraction(std::size_t start) {
    // Takes a run of digits and insists on one at least, so "1." and "1e+" are refused.
    auto digits = [this] {
      std::size_t first = at_;
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
      if (at_ == first) fail("a number without digits after its point or exponent");
    };
    if (at_ < text_.size() && text_[at_] == '.') ++at_, digits();
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      digits();
    }
    // strtod gets only the characters scanned above, so it cannot run on into the text that
    // follows.
    return std::strtod(text_.substr(start, at_ - start).c_str(), nullptr);
  }

  // Escapes beyond ASCII are kept as '?': yosys names are ASCII.
  std::string parse_string() {
    std::string out;
    ++at_;  // the opening quote
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last character leaves the loop, and the check below reports the
      // unclosed string.
      if (at_ >= text_.size()) break;
      char e = text_[at_++];
      out += unescape(e);
    }
    if (at_ >= text_.size()) fail("a string without its closing quote");
    ++at_;
    return out;
  }

  char unescape(char e) {
    switch (e) {
      case 'n': return '\n';
      case 't': return '\t';
      case 'r': return '\r';
      case 'b': return '\b';
      case 'f': return '\f';
      case 'u': return unicode_escape();
      default: return e;  // \" \\ \/
    }
  }

  char unicode_escape() {
    unsigned code = 0;
    for (int i = 0; i < 4; ++i, ++at_) {
      if (at_ >= text_.size() || !std::isxdigit(static_cast<unsigned char>(text_[at_])))
        fail("a \\u escape without four hex digits");
      char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[at_])));
      code = code * 16 + static_cast<unsigned>(
                             std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10);
    }
    return code < 0x80 ? static_cast<char>(code) : '?';
  }

  // A reference, not a copy: the text must outlive the parser, as it does within parse_json.
  const std::string& text_;
  bool fractions_;
  std::size_t at_ = 0;
};

}  // namespace

// A linear search in file order. The pointer is into members, so it lasts only while that vector
// is unchanged; a value that is no object has no members and gives nullptr.
const JsonValue* JsonValue::find(const std::string& name) const {
  for (const auto& [key, value] : members) {
    if (key == name) return &value;
  }
  return nullptr;
}

JsonValue parse_json(const std::string& text, bool fractions) {
  return JsonParser(text, fractions).parse_document();
}

}  // namespace galfit
