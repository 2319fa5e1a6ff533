// The characters of a line being edited: where each starts and ends, and
// how it shows on the screen.  A character is one byte, or in UTF-8 a
// whole, well-formed sequence; a byte that fits no sequence stands alone.
#ifndef DRUV_CONSOLE_EDIT_TEXT_H_
#define DRUV_CONSOLE_EDIT_TEXT_H_

#include <cstddef>
#include <cstdint>

#include "platform/terminal.h"

namespace druv {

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

#endif  // DRUV_CONSOLE_EDIT_TEXT_H_
