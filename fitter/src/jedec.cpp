/*
 * Turns fuse states into JEDEC text and back, and swaps the test vectors of an existing text.
 * Reading goes in stages: the text is cut into fields at each '*', the fields are gathered into
 * one record, and the fuses are filled in after the last field, since the fuse count and default
 * state may come later than the L fields. The fuse checksum is tested before the transmission
 * checksum, whose message relies on it. Writing builds one string and sums it once the ETX is in
 * place.
 */
#include "jedec.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "names.h"
#include "refusal.h"

namespace galfit {

namespace {

constexpr char kFieldEnd = '*';
constexpr const char* kLineEnd = "\r\n";
constexpr int kMaxFuses = 1 << 20;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A field as the file has it: its text from the identifier to before the
// '*', and where it starts and ends (the '*' included) in the file.
struct Field {
  std::string text;
  std::size_t start;
  std::size_t end;
};

struct Layout {
  std::size_t stx = std::string::npos;  // npos: the file has none
  std::size_t fields_start = 0;
  std::size_t etx = std::string::npos;
  std::vector<Field> fields;
  std::string header;
};

// Each byte of the text is looked at a bounded number of times: the ETX
// is found once, not again for each field.
Layout split_fields(const std::string& text) {
  Layout layout;
  layout.stx = text.find(kStx);
  std::size_t at = layout.stx == std::string::npos ? 0 : layout.stx + 1;
  std::size_t header_end = text.find(kFieldEnd, at);
  std::size_t etx = text.find(kEtx, at);
  if (etx == std::string::npos) etx = text.size();
  if (header_end == std::string::npos || etx < header_end)
    throw Refusal("it holds no fields (no '*' after its header)");
  layout.header = text.substr(at, header_end - at);
  at = header_end + 1;
  layout.fields_start = at;
  for (;;) {
    while (at < etx && is_blank(text[at])) ++at;
    if (at >= etx) break;
    std::size_t end = text.find(kFieldEnd, at);
    if (end == std::string::npos || etx < end)
      throw Refusal("a field that does not end with '*' (" + printable(text.substr(at, 12)) + ")");
    layout.fields.push_back({text.substr(at, end - at), at, end + 1});
    at = end + 1;
  }
  // Here at stands on the ETX, or at the end of the text if there was none; npos marks the second
  // case, a fault only in a file with an STX.
  layout.etx = at < text.size() ? at : std::string::npos;
  if (layout.stx != std::string::npos && layout.etx == std::string::npos)
    throw Refusal("it has an STX but no ETX");
  return layout;
}

// A number of any length; one of more than nine digits is taken as
// kTooBig, more than any map holds.
constexpr long kTooBig = 1000000000;

bool parse_number(const std::string& text, std::size_t& at, long& value) {
  while (at < text.size() && is_blank(text[at])) ++at;
  std::size_t start = at;
  value = 0;
  // Nine digits build the value, so 999999999 is the largest exact one; a tenth sets kTooBig and
  // further ones leave it there. Nothing overflows even a 32-bit long, and at still ends up past
  // the last digit.
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
    value = at - start < 9 ? value * 10 + (text[at] - '0') : kTooBig;
  return at > start;
}

bool parse_hex4(const std::string& text, std::uint16_t& value) {
  std::size_t at = 0;
  while (at < text.size() && is_blank(text[at])) ++at;
  unsigned v = 0;
  int digits = 0;
  for (; at < text.size() && std::isxdigit(static_cast<unsigned char>(text[at])); ++at, ++digits)
    v = v * 16 + static_cast<unsigned>(std::stoul(std::string(1, text[at]), nullptr, 16));
  while (at < text.size() && is_blank(text[at])) ++at;
  // Four digits with only blanks around them pass; on false, value keeps what it had. A long run
  // of digits may wrap v, but the count refuses it.
  if (digits != 4 || at != text.size()) return false;
  value = static_cast<std::uint16_t>(v);
  return true;
}

struct FuseRun {
  long first;
  std::string states;
};

struct Reading {
  JedecFile file;
  int default_state = 0;
  std::vector<FuseRun> runs;
  bool has_checksum = false;
  std::uint16_t checksum = 0;
};

std::string trimmed(const std::string& text) {
  std::size_t first = 0;
  while (first < text.size() && is_blank(text[first])) ++first;
  std::size_t last = text.size();
  while (last > first && is_blank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

void read_q_field(const std::string& text, Reading& r) {
  std::size_t at = 2;
  long value = 0;
  // A QF without a number is passed over here; fill_fuses refuses the file if no other QF gives
  // the count.
  if (text.size() < 2 || !parse_number(text, at, value)) return;  // a Q field of its own kind
  if (text[1] == 'F') {
    if (value <= 0 || value > kMaxFuses)
      throw Refusal("its QF field gives " + printable(trimmed(text.substr(2)).substr(0, 20)));
    if (r.file.fuse_count && r.file.fuse_count != value)
      throw Refusal("its QF fields give two fuse counts, " + std::to_string(r.file.fuse_count) +
                    " and " + std::to_string(value));
    r.file.fuse_count = static_cast<int>(value);
  } else if (text[1] == 'P') {
    r.file.pin_count = static_cast<int>(value);
  }
}

void read_l_field(const std::string& text, Reading& r) {
  std::size_t at = 1;
  FuseRun run;
  if (!parse_number(text, at, run.first)) throw Refusal("an L field without its fuse number");
  if (run.first >= kTooBig)
    throw Refusal("an L field at fuse " + trimmed(text.substr(1, at - 1)).substr(0, 20) +
                  ", past any map's fuses");
  // The number ends at the first character that is no digit, so a blank must part it from the
  // states: "L0032 101" gives fuses 32 to 34, while "L0032101" is fuse 32101 with no states.
  for (; at < text.size(); ++at) {
    char c = text[at];
    if (is_blank(c)) continue;
    if (c != '0' && c != '1')
      throw Refusal("an L field with a fuse state '" + printable(std::string(1, c)) + "'");
    run.states += c;
  }
  r.runs.push_back(std::move(run));
}

// A V field's pin characters: what follows its number, blanks left out.
std::string vector_pins(const std::string& field) {
  std::size_t at = 1;
  long number = 0;
  // The result may be ignored: without a number, all that follows counts as pins. A blank must end
  // the number, since pin characters can be digits too.
  parse_number(field, at, number);
  std::string pins;
  for (; at < field.size(); ++at) {
    if (!is_blank(field[at])) pins += field[at];
  }
  return pins;
}

// The text must not be empty; read_jedec drops empty fields before the call. Of several F, G or C
// fields the last one holds, while N and V fields pile up in file order.
void read_field(const std::string& text, Reading& r) {
  switch (text[0]) {
    case 'N': r.file.notes.push_back(trimmed(text.substr(1))); break;
    case 'Q': read_q_field(text, r); break;
    case 'L': read_l_field(text, r); break;
    case 'F': r.default_state = trimmed(text.substr(1)) == "1"; break;
    case 'V': r.file.vectors.push_back(vector_pins(text)); break;
    case 'G': r.file.security = trimmed(text.substr(1)) == "1"; break;
    case 'C':
      if (!parse_hex4(text.substr(1), r.checksum))
        throw Refusal("its fuse checksum field C" +
                      printable(trimmed(text.substr(1)).substr(0, 20)) + " is not four hex digits");
      r.has_checksum = true;
      break;
    default: break;  // fields a fuse map does not need
  }
}

void fill_fuses(Reading& r) {
  if (r.file.fuse_count == 0) throw Refusal("it has no QF field giving its fuse count");
  r.file.fuses.assign(static_cast<std::size_t>(r.file.fuse_count), r.default_state != 0);
  // Runs are laid down in file order over the default state, so where two overlap the later one
  // wins. With 100 fuses, a run at 98 may hold two states; a third makes 101 and is refused.
  for (const FuseRun& run : r.runs) {
    if (run.first + static_cast<long>(run.states.size()) > r.file.fuse_count)
      throw Refusal("its L field at fuse " + std::to_string(run.first) + " goes past its " +
                    std::to_string(r.file.fuse_count) + " fuses");
    for (std::size_t i = 0; i < run.states.size(); ++i)
      r.file.fuses[static_cast<std::size_t>(run.first) + i] = run.states[i] == '1';
  }
}

// A wrong transmission checksum says whether the fuses' own checksum
// holds (the fuses are then sound, whatever spoilt the file's sum) and
// whether the sum is one that left out the CRs of CR LF line ends.
void check_transmission(const std::string& text, const Layout& layout, const Reading& r) {
  if (layout.stx == std::string::npos) return;
  // split_fields has refused an STX without an ETX, so etx is a real position here and etx + 1 is
  // at most the text's size, which substr accepts.
  std::string digits = text.substr(layout.etx + 1, 4);
  std::uint16_t given = 0;
  if (digits.size() < 4 || !parse_hex4(digits, given)) return;  // no checksum written
  if (given == 0) return;                                       // "not checked"
  std::string sent = text.substr(layout.stx, layout.etx - layout.stx + 1);
  std::uint16_t sum = byte_sum(sent);
  if (sum == given) return;
  std::string line =
      "its transmission checksum is " + digits + " but its bytes sum to " + hex4(sum);
  std::string without_crs;
  for (char c : sent) {
    if (c != '\r') without_crs += c;
  }
  if (without_crs.size() != sent.size() && byte_sum(without_crs) == given)
    line += " (" + hex4(given) + " without the CRs of its line ends)";
  // read_jedec has already thrown for a nonzero fuse checksum that is wrong, so one found here has
  // passed; this holds only while that test comes first.
  if (r.has_checksum && r.checksum != 0)
    line += "; its fuse checksum, " + hex4(r.checksum) + ", is right";
  else
    line += "; it has no fuse checksum to tell whether its fuses are sound";
  throw Refusal(line);
}

void write_run(std::string& out, const std::vector<bool>& fuses, int first, int count) {
  char number[16];
  std::snprintf(number, sizeof number, "L%04d ", first);
  out += number;
  for (int i = 0; i < count; ++i) out += fuses[static_cast<std::size_t>(first + i)] ? '1' : '0';
  out += kFieldEnd;
  out += kLineEnd;
}

void write_field(std::string& out, const std::string& field) {
  out += field;
  out += kFieldEnd;
  out += kLineEnd;
}

std::string vector_field(std::size_t number, const std::string& pins) {
  char text[32];
  std::snprintf(text, sizeof text, "V%04zu ", number);
  return text + pins;
}

}  // namespace

std::uint16_t fuse_checksum(const std::vector<bool>& fuses) {
  std::uint16_t sum = 0;
  for (std::size_t i = 0; i < fuses.size(); i += 8) {
    unsigned byte = 0;
    // The lowest fuse of each eight is the byte's lowest bit, and a short last byte counts its
    // lacking fuses as 0. With only fuses 0 and 9 set the bytes are 1 and 2, so the sum is 3; it
    // wraps at 65536.
    for (std::size_t bit = 0; bit < 8 && i + bit < fuses.size(); ++bit) {
      if (fuses[i + bit]) byte |= 1u << bit;
    }
    sum = static_cast<std::uint16_t>(sum + byte);
  }
  return sum;
}

std::uint16_t byte_sum(const std::string& text) {
  std::uint16_t sum = 0;
  // The cast keeps a byte above 127 positive where char is signed: byte 200 must add 200, not -56.
  for (char c : text) sum = static_cast<std::uint16_t>(sum + static_cast<unsigned char>(c));
  return sum;
}

std::string hex4(std::uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value));
  return text;
}

std::string write_jedec(const std::vector<bool>& fuses, const JedecText& text) {
  std::string out(1, kStx);
  out += text.header;
  out += kFieldEnd;
  out += kLineEnd;
  // Header and notes go in as they are; a '*' within one would end its field early, so callers
  // must keep it out.
  for (const std::string& note : text.notes) write_field(out, "N " + note);
  if (text.pin_count) write_field(out, "QP" + std::to_string(text.pin_count));
  write_field(out, "QF" + std::to_string(fuses.size()));
  if (!text.vectors.empty()) write_field(out, "QV" + std::to_string(text.vectors.size()));
  write_field(out, "F0");
  // Without groups all fuses are array. line_width must be above 0, or the loop below never
  // advances; with width 40 and an end at 100 the lines hold 40, 40 and 20 fuses.
  int array_end = text.groups.empty() ? static_cast<int>(fuses.size()) : text.groups.front().first;
  for (int first = 0; first < array_end; first += text.line_width)
    write_run(out, fuses, first, std::min(text.line_width, array_end - first));
  // A fuse past array_end that no group covers gets no L line and reads back as F0's 0, so the
  // groups must cover each one that may be 1.
  for (const auto& [first, count] : text.groups) write_run(out, fuses, first, count);
  write_field(out, "C" + hex4(fuse_checksum(fuses)));
  for (std::size_t i = 0; i < text.vectors.size(); ++i)
    write_field(out, vector_field(i + 1, text.vectors[i]));
  // The sum takes in the ETX but not its own four digits, so the ETX is appended first.
  out += kEtx;
  out += hex4(byte_sum(out));
  out += kLineEnd;
  return out;
}

JedecFile read_jedec(const std::string& text) {
  Layout layout = split_fields(text);
  Reading r;
  r.file.header = layout.header;
  for (const Field& field : layout.fields) {
    if (!field.text.empty()) read_field(field.text, r);
  }
  fill_fuses(r);
  std::uint16_t sum = fuse_checksum(r.file.fuses);
  if (r.has_checksum && r.checksum != 0 && r.checksum != sum)
    throw Refusal("its fuse checksum is " + hex4(r.checksum) + " but its fuses sum to " +
                  hex4(sum));
  check_transmission(text, layout, r);
  return std::move(r.file);
}

std::string with_vectors(const std::string& text, const std::vector<std::string>& vectors) {
  Layout layout = split_fields(text);
  std::size_t start = layout.stx == std::string::npos ? 0 : layout.stx;
  std::string out = text.substr(start, layout.fields_start - start);
  out += kLineEnd;
  bool counted = false;
  for (const Field& field : layout.fields) {
    bool is_vector = !field.text.empty() && field.text[0] == 'V';
    bool is_count = field.text.size() >= 2 && field.text[0] == 'Q' && field.text[1] == 'V';
    if (is_vector || is_count) continue;
    // Kept fields go back with their text unchanged, inner line breaks included, so the fuse
    // states and their C checksum still agree.
    write_field(out, field.text);
    bool is_fuse_count = field.text.size() >= 2 && field.text[0] == 'Q' && field.text[1] == 'F';
    // The new QV follows the first QF alone, even if the file repeats it.
    if (is_fuse_count && !counted) {
      write_field(out, "QV" + std::to_string(vectors.size()));
      counted = true;
    }
  }
  for (std::size_t i = 0; i < vectors.size(); ++i)
    write_field(out, vector_field(i + 1, vectors[i]));
  // The STX goes in before the sum is taken, which must cover it; without one, check_transmission
  // would not look at the sum at all.
  if (layout.stx == std::string::npos) out.insert(0, 1, kStx);
  out += kEtx;
  out += hex4(byte_sum(out));
  out += kLineEnd;
  return out;
}

}  // namespace galfit
