#include "editor/edit_text.h"

namespace druv {

namespace {

constexpr unsigned char DELETE_CHARACTER = 0x7F;
constexpr unsigned char FIRST_PRINTABLE = 0x20;
constexpr char UNPRINTABLE[] = "?";

// "^@" to "^_", then "^?" for DEL, as the terminal's own echo shows them.
constexpr char CONTROL_NAMES[] =
    "^@^A^B^C^D^E^F^G^H^I^J^K^L^M^N^O^P^Q^R^S^T^U^V^W^X^Y^Z^[^\\^]^^^_^?";

std::uint32_t code_point(const unsigned char* bytes, std::size_t length) {
  static constexpr unsigned char LEAD_BITS[] = {0, 0, 0x1F, 0x0F, 0x07};
  std::uint32_t point = bytes[0] & LEAD_BITS[length];
  for (std::size_t i = 1; i < length; ++i) point = (point << 6) | (bytes[i] & 0x3F);
  return point;
}

}  // namespace

std::size_t character_length(const TextRules& rules, const char* text, std::size_t length,
                             std::size_t at) {
  if (!rules.utf8) return 1;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  std::size_t needed = utf8_sequence_length(bytes[at]);
  if (needed == 0 || at + needed > length) return 1;
  for (std::size_t i = 1; i < needed; ++i) {
    if (!is_utf8_continuation(bytes[at + i])) return 1;
  }
  return needed;
}

std::size_t character_before(const TextRules& rules, const char* text, std::size_t at) {
  if (!rules.utf8 || at == 0) return at == 0 ? 0 : at - 1;
  // Sequences are found from the start: a stray continuation byte is a
  // character of its own, never part of the one before.
  std::size_t start = 0;
  for (std::size_t next = 0; next < at; next += character_length(rules, text, at, next)) {
    start = next;
  }
  return start;
}

ShownCharacter show_character(const TextRules& rules, const char* text, std::size_t length) {
  auto first = static_cast<unsigned char>(text[0]);
  if (first < FIRST_PRINTABLE || first == DELETE_CHARACTER) {
    std::size_t name = first == DELETE_CHARACTER ? 32 : first;
    return {CONTROL_NAMES + 2 * name, 2, 2};
  }
  if (first < 0x80) return {text, 1, 1};
  if (!rules.utf8)
    return first < 0xA0 ? ShownCharacter{UNPRINTABLE, 1, 1} : ShownCharacter{text, 1, 1};
  if (length == 1) return {UNPRINTABLE, 1, 1};
  int columns = 1;
  if (rules.width != nullptr) {
    columns = rules.width(code_point(reinterpret_cast<const unsigned char*>(text), length));
  }
  if (columns < 0) return {UNPRINTABLE, 1, 1};
  return {text, length, columns};
}

}  // namespace druv
