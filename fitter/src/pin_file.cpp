/*
 * Reads a pin file line by line into pin requests that keep their line numbers for later messages.
 * Blank lines are skipped, and the first line of any other form throws a Refusal.
 */
#include "pin_file.h"

#include <cctype>
#include <sstream>

#include "files.h"
#include "refusal.h"

namespace galfit {

namespace {

constexpr const char* kSetIo = "set_io";
constexpr const char* kNoWarn = "-nowarn";
constexpr int kMaxPinDigits = 4;

bool parse_pin(const std::string& word, int& pin) {
  // Four digits at most keep std::stoi from overflowing; whether the device has the pin is tested
  // in check_pin_file.
  if (word.empty() || word.size() > kMaxPinDigits) return false;
  for (char c : word) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  pin = std::stoi(word);
  return true;
}

}  // namespace

std::vector<PinRequest> read_pin_file(const std::string& text, const std::string& path) {
  std::vector<PinRequest> requests;
  std::vector<std::string> lines = uncommented_lines(text);
  for (std::size_t at = 0; at < lines.size(); ++at) {
    const std::string& line = lines[at];
    int number = static_cast<int>(at) + 1;
    std::istringstream words_in(line);
    std::vector<std::string> words;
    for (std::string w; words_in >> w;) words.push_back(w);
    if (words.empty()) continue;
    std::string where = "the pin file " + path + " line " + std::to_string(number);
    if (words[0] != kSetIo) throw Refusal(where + " is not \"set_io NAME PIN\": " + words[0]);
    PinRequest r;
    r.line = number;
    std::size_t k = 1;
    // Options, such as -nowarn or -pullup yes, come before the name.
    for (; k < words.size() && words[k][0] == '-'; ++k) {
      // Other options take a value, so the extra step skips it too: in "set_io -pullup yes a 2" k
      // goes from 1 to 3, the name.
      if (words[k] == kNoWarn)
        r.nowarn = true;
      else
        ++k;
    }
    // The count is tested first because an option without its value moves k past the end.
    if (words.size() != k + 2 || !parse_pin(words[k + 1], r.pin))
      throw Refusal(where + " is not \"set_io NAME PIN\"");
    r.name = words[k];
    requests.push_back(r);
  }
  return requests;
}

}  // namespace galfit
