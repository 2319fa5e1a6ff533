/*
 * Writes a design's names as lines of words and reads such lines back. read_notes splits each text
 * into words and lets the first word choose the reader, which adds to one shared DesignNotes; a
 * line of the wrong form is dropped without an error. A result with no module name is thrown away
 * whole, since present() looks at nothing else. port_bit_on later joins two kinds of note,
 * matching a pin's text against the declared ports, so the lines may come in any order.
 */
#include "notes.h"

#include <cctype>
#include <sstream>

namespace galfit {

namespace {

// The writer and the readers share these words, so changing one makes read_notes skip that kind of
// line in maps already written.
constexpr const char* kModule = "MODULE";
constexpr const char* kPort = "PORT";
constexpr const char* kPin = "PIN";
constexpr const char* kRegister = "REGISTER";

std::vector<std::string> words_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Seven characters at most keep std::stoi within an int: the extremes are 9999999 and -999999. A
// lone "-" and a leading "+" are refused, and VALUE stays as it was on failure.
bool parse_int(const std::string& text, int& value) {
  if (text.empty() || text.size() > 7) return false;
  std::size_t at = text[0] == '-' ? 1 : 0;
  if (at == text.size()) return false;
  for (std::size_t i = at; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  value = std::stoi(text);
  return true;
}

// "[7:0]" or "[1:8]" into a shape of its width.
bool parse_range(const std::string& text, WireShape& shape) {
  // The shortest range, "[0:0]", has five characters. For "[15:11]" the colon is at 3, so the two
  // substrings are "15" and "11".
  std::size_t colon = text.find(':');
  if (text.size() < 5 || text.front() != '[' || text.back() != ']' || colon == std::string::npos)
    return false;
  int first = 0, last = 0;
  if (!parse_int(text.substr(1, colon - 1), first) ||
      !parse_int(text.substr(colon + 1, text.size() - colon - 2), last))
    return false;
  // "[7:0]" gives offset 0 and width 8; "[1:8]" gives upto, offset 1 and width 8. Equal bounds
  // such as "[3:3]" give width 1 at offset 3, which still counts as a vector.
  shape.upto = first < last;
  shape.offset = shape.upto ? first : last;
  shape.width = (shape.upto ? last - first : first - last) + 1;
  // The limit bounds how many names port_bit_names builds from one note. SHAPE is already changed
  // when this refuses, so the caller must drop it.
  return shape.width <= 4096;
}

// Compares with direction_word, which write_notes also prints, so the two cannot drift apart.
bool parse_direction(const std::string& word, PortDirection& direction) {
  for (PortDirection d : {PortDirection::Input, PortDirection::Output, PortDirection::Inout}) {
    if (word == direction_word(d)) {
      direction = d;
      return true;
    }
  }
  return false;
}

void read_port(const std::vector<std::string>& w, DesignNotes& notes) {
  PortNote port;
  // Three words are a port without a range, four a port with one; the name is last in both.
  if (w.size() < 3 || w.size() > 4 || !parse_direction(w[1], port.direction)) return;
  if (w.size() == 4 && !parse_range(w[2], port.shape)) return;
  port.name = w.back();
  if (is_plain_name(port.name)) notes.ports.push_back(port);
}

// A name as another tool's note gives it, fit to be shown: each control
// character (an escape sequence's start, say) a '?', so that a listing
// shows it and sends no terminal anything.
std::string shown(std::string text) {
  for (char& c : text) {
    // Without the cast, a platform whose char is signed would see bytes from 0x80 up as negative,
    // and each would become '?'.
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = '?';
  }
  return text;
}

void read_pin(const std::vector<std::string>& w, DesignNotes& notes) {
  int pin = 0;
  if (w.size() < 3 || !parse_int(w[1], pin)) return;
  std::string name = w[2];
  // words_of split the name at its blanks, so its parts are joined again with single spaces. A
  // later note for the same pin replaces an earlier one.
  for (std::size_t i = 3; i < w.size(); ++i) name += " " + w[i];
  notes.pins[pin] = shown(name);
}

// REGISTER name ON PIN n [INVERTED] STARTS v
void read_register(const std::vector<std::string>& w, DesignNotes& notes) {
  RegisterNote reg;
  std::size_t n = w.size();
  // The short form has STARTS at w[5] and the long one has INVERTED there, so STARTS and its value
  // are counted from the end.
  if (n < 7 || n > 8 || w[2] != "ON" || w[3] != kPin || w[n - 2] != "STARTS") return;
  if (!parse_int(w[4], reg.pin) || !parse_int(w[n - 1], reg.start)) return;
  if (n == 8 && w[5] != "INVERTED") return;
  reg.name = shown(w[1]);
  reg.inverted = n == 8;
  notes.registers.push_back(reg);
}

// "name[3]" into "name" and 3, or "name" into itself and no index.
bool split_bit_name(const std::string& bit, std::string& base, bool& indexed, int& index) {
  std::size_t open = bit.find('[');
  indexed = open != std::string::npos;
  base = bit.substr(0, open);
  if (!indexed) return true;
  if (bit.back() != ']') return false;
  std::string digits = bit.substr(open + 1, bit.size() - open - 2);
  // Turning the number back into text refuses spellings such as "a[03]" or "a[-0]", so a bit has
  // one name. For "a[15]" the digits are the two characters from position 2.
  return parse_int(digits, index) && std::to_string(index) == digits;
}

// Whether BIT names a bit of PORT, as port_bit_names would name it.
bool is_bit_of(const PortNote& port, const std::string& base, bool indexed, int index) {
  // A plain port matches a name without an index and a vector one with an index, so "a" never
  // stands for a bit of a vector a.
  if (port.name != base || indexed != port.shape.is_vector()) return false;
  if (!indexed) return true;
  // The bounds are the same in either direction of numbering: [15:11] has offset 11 and width 5,
  // so 11 to 15.
  int low = port.shape.offset, high = port.shape.offset + port.shape.width - 1;
  return index >= low && index <= high;
}

}  // namespace

std::string DesignNotes::port_bit_on(int pin) const {
  auto found = pins.find(pin);
  if (found == pins.end()) return "";
  std::string base;
  bool indexed = false;
  int index = 0;
  // A role such as "(GND)" passes the split with no index, then matches no port, since read_port
  // accepts plain names alone.
  if (!split_bit_name(found->second, base, indexed, index)) return "";
  for (const PortNote& port : ports) {
    if (is_bit_of(port, base, indexed, index)) return found->second;
  }
  return "";
}

std::vector<std::string> write_notes(const DesignNotes& notes) {
  std::vector<std::string> out;
  out.push_back(std::string(kModule) + " " + notes.module);
  for (const PortNote& port : notes.ports) {
    std::string range = port.shape.range();
    // An empty range leaves out its word and its blank, which gives the three-word form read_port
    // expects.
    out.push_back(std::string(kPort) + " " + direction_word(port.direction) + " " +
                  (range.empty() ? "" : range + " ") + port.name);
  }
  for (const auto& [pin, name] : notes.pins)
    out.push_back(std::string(kPin) + " " + std::to_string(pin) + " " + name);
  for (const RegisterNote& reg : notes.registers) {
    out.push_back(std::string(kRegister) + " " + reg.name + " ON PIN " + std::to_string(reg.pin) +
                  (reg.inverted ? " INVERTED" : "") + " STARTS " + std::to_string(reg.start));
  }
  return out;
}

DesignNotes read_notes(const std::vector<std::string>& texts) {
  DesignNotes notes;
  for (const std::string& text : texts) {
    std::vector<std::string> w = words_of(text);
    if (w.empty()) continue;
    // A later valid MODULE line replaces an earlier one.
    if (w[0] == kModule && w.size() == 2 && is_plain_name(w[1])) notes.module = w[1];
    if (w[0] == kPort) read_port(w, notes);
    if (w[0] == kPin) read_pin(w, notes);
    if (w[0] == kRegister) read_register(w, notes);
  }
  if (!notes.present()) return DesignNotes{};
  return notes;
}

bool is_plain_name(const std::string& name) {
  // A '$' may stand inside a name but not begin it. The casts matter because the character tests
  // are undefined for negative values.
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '$')
    return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$') return false;
  }
  return true;
}

std::vector<std::string> port_bit_names(const PortNote& port) {
  std::vector<std::string> names;
  // Bit order is not always index order: [7:0] runs from index 0 up, [0:7] from index 7 down.
  for (int bit = 0; bit < port.shape.width; ++bit)
    names.push_back(port.shape.bit_name(port.name, bit));
  return names;
}

}  // namespace galfit
