// The characters of a line being edited: where each starts and ends, and
// how it shows on the screen.  A character is one byte, or in UTF-8 a
// whole, well-formed sequence; a byte that fits no sequence stands alone.
#ifndef DRUV_EDITOR_EDIT_TEXT_H_
#define DRUV_EDITOR_EDIT_TEXT_H_

#include <cstddef>
#include <cstdint>

#include "platform/terminal.h"

namespace druv {

// A byte that continues a UTF-8 sequence.
constexpr bool is_utf8_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// How many bytes a well-formed UTF-8 sequence that BYTE starts has; 0 when
// it starts none.
constexpr std::size_t utf8_sequence_length(unsigned char byte) {
  return byte >= 0xC2 && byte <= 0xDF   ? 2
         : byte >= 0xE0 && byte <= 0xEF ? 3
         : byte >= 0xF0 && byte <= 0xF4 ? 4
                                        : 0;
}

// The bytes of the character that starts at AT, within LENGTH bytes of TEXT.
std::size_t character_length(const TextRules& rules, const char* text, std::size_t length,
                             std::size_t at);

// Where the character that ends at AT starts.
std::size_t character_before(const TextRules& rules, const char* text, std::size_t at);

// How the character at AT, of LENGTH bytes, shows: the bytes that draw it
// and the columns they take.  A control character shows as ^X, a byte that
// is no printable character as '?'; the others go out as they are.
struct ShownCharacter {
  const char* bytes;
  std::size_t length;
  int columns;
};
ShownCharacter show_character(const TextRules& rules, const char* text, std::size_t length);

}  // namespace druv

#endif  // DRUV_EDITOR_EDIT_TEXT_H_
