// A small reader of JSON text, enough for the netlists yosys writes:
// objects keep their members in file order.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace galfit {

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  long long number = 0;  // yosys writes integers only
  double real = 0;       // the number with its fraction, where fractions are read
  std::string text;
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;

  // The member called NAME, or nullptr.
  const JsonValue* find(const std::string& name) const;
  bool is(Kind k) const { return kind == k; }
};

// Parses TEXT; throws Refusal with the place of the first fault.  A
// number with a fraction or an exponent is a fault unless FRACTIONS is
// set (nextpnr's reports hold them); NUMBER is then its whole part.
JsonValue parse_json(const std::string& text, bool fractions = false);

}  // namespace galfit
