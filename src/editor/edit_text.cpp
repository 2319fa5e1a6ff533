#include "editor/edit_text.h"

namespace druv {

namespace {

constexpr unsigned char DELETE_CHARACTER = 0x7F;
constexpr unsigned char FIRST_PRINTABLE = 0x20;
constexpr unsigned char FIRST_SINGLE_BYTE = 0xA0;  // past the C1 controls
constexpr char UNPRINTABLE[] = "?";
constexpr std::uint32_t ZERO_WIDTH_JOINER = 0x200D;

// "^@" to "^_", then "^?" for DEL, as the terminal's own echo shows them.
constexpr char CONTROL_NAMES[] =
    "^@^A^B^C^D^E^F^G^H^I^J^K^L^M^N^O^P^Q^R^S^T^U^V^W^X^Y^Z^[^\\^]^^^_^?";

struct CodeRange {
  std::uint32_t first;
  std::uint32_t last;
};

// The C1 controls and the marks that embed, override, isolate or mark
// the direction of text: shown as '?'.
constexpr CodeRange SHOWN_AS_UNKNOWN[] = {
    {0x0080, 0x009F}, {0x061C, 0x061C}, {0x200E, 0x200F}, {0x202A, 0x202E}, {0x2066, 0x2069},
};

bool shown_as_unknown(std::uint32_t point) {
  for (const CodeRange& range : SHOWN_AS_UNKNOWN) {
    if (point >= range.first && point <= range.last) return true;
  }
  return false;
}

// The bytes a second byte may be after LEAD: narrower after the leads
// that would otherwise spell a code point in too many bytes, a surrogate
// or one past U+10FFFF, which a terminal draws as it likes.
bool second_byte_fits(unsigned char lead, unsigned char second) {
  switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return is_utf8_continuation(second);
  }
}

// The length of the well-formed sequence at AT, or 0.
std::size_t sequence_at(const unsigned char* bytes, std::size_t length, std::size_t at) {
  std::size_t needed = utf8_sequence_length(bytes[at]);
  if (needed == 0 || at + needed > length) return 0;
  if (!second_byte_fits(bytes[at], bytes[at + 1])) return 0;
  for (std::size_t i = 2; i < needed; ++i) {
    if (!is_utf8_continuation(bytes[at + i])) return 0;
  }
  return needed;
}

// LENGTH must be 2 to 4, as sequence_at() gives it; it picks the mask for the lead byte. C3 A9
// gives 3, then 3 << 6 | 0x29, which is 0xE9.
std::uint32_t code_point(const unsigned char* bytes, std::size_t length) {
  static constexpr unsigned char LEAD_BITS[] = {0, 0, 0x1F, 0x0F, 0x07};
  std::uint32_t point = bytes[0] & LEAD_BITS[length];
  for (std::size_t i = 1; i < length; ++i) point = (point << 6) | (bytes[i] & 0x3F);
  return point;
}

// Without a width function every code point counts as one column, so no mark has width 0 and each
// sequence is a character of its own.
int width_of(const TextRules& rules, std::uint32_t point) {
  return rules.width != nullptr ? rules.width(point) : 1;
}

}  // namespace

std::size_t character_length(const TextRules& rules, const char* text, std::size_t length,
                             std::size_t at) {
  if (!rules.utf8) return 1;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  bool printable_ascii = bytes[at] >= FIRST_PRINTABLE && bytes[at] < DELETE_CHARACTER;
  std::size_t first = printable_ascii ? 1 : sequence_at(bytes, length, at);
  if (first == 0) return 1;
  if (!printable_ascii && shown_as_unknown(code_point(bytes + at, first))) return first;
  std::size_t end = at + first;
  bool joined = false;  // the last code point taken in was a joiner after the first
  while (end < length) {
    std::size_t next = sequence_at(bytes, length, end);
    if (next == 0) break;
    std::uint32_t point = code_point(bytes + end, next);
    if (shown_as_unknown(point) || (!joined && width_of(rules, point) != 0)) break;
    // After a joiner the next code point is taken in whatever its width, and the flag then drops.
    // If the joiner has width 0, two 4-byte emoji with it between them make one character of 4 + 3
    // + 4 = 11 bytes.
    joined = point == ZERO_WIDTH_JOINER && !joined;
    end += next;
  }
  return end - at;
}

std::size_t character_before(const TextRules& rules, const char* text, std::size_t at) {
  if (!rules.utf8 || at == 0) return at == 0 ? 0 : at - 1;
  // Characters are found from the start: a stray continuation byte is a
  // character of its own, never part of the one before.
  std::size_t start = 0;
  // AT is passed as the length, so no character found reaches past it. For "a", "e" and a 2-byte
  // accent of width 0, with AT at 4, next goes 0, 1, 4 and the answer is 1.
  for (std::size_t next = 0; next < at; next += character_length(rules, text, at, next)) {
    start = next;
  }
  return start;
}

ShownCharacter show_character(const TextRules& rules, const char* text, std::size_t length) {
  static constexpr ShownCharacter UNKNOWN{UNPRINTABLE, 1, 1, false};
  auto first = static_cast<unsigned char>(text[0]);
  if (first < FIRST_PRINTABLE || first == DELETE_CHARACTER) {
    std::size_t name = first == DELETE_CHARACTER ? 32 : first;
    return {CONTROL_NAMES + 2 * name, 2, 2, false};
  }
  // A letter with the marks that join it is one glyph, drawn whole.
  if (first < 0x80) return {text, length, 1, length > 1};
  if (!rules.utf8) {
    return rules.single_byte && first >= FIRST_SINGLE_BYTE ? ShownCharacter{text, 1, 1, true}
                                                           : UNKNOWN;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  std::size_t sequence = sequence_at(bytes, length, 0);
  if (sequence == 0) return UNKNOWN;
  std::uint32_t point = code_point(bytes, sequence);
  int columns = width_of(rules, point);
  if (columns < 0 || shown_as_unknown(point)) return UNKNOWN;
  return {text, length, columns, true};
}

int shown_columns(const TextRules& rules, const char* text, std::size_t length) {
  int columns = 0;
  for (std::size_t at = 0; at < length;) {
    std::size_t bytes = character_length(rules, text, length, at);
    columns += show_character(rules, text + at, bytes).columns;
    at += bytes;
  }
  return columns;
}

}  // namespace druv
