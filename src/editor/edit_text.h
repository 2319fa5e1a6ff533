// The characters of a line being edited: where each starts and ends, and
// how it shows on the screen.  A character is one byte, or in UTF-8 a
// cluster: a whole, well-formed sequence with the marks that join it (an
// accent, a variation selector, a joiner and what it joins), as the
// terminal draws them in one place.  A byte that fits no sequence stands
// alone.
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

// How the character at TEXT, of LENGTH bytes, shows: the bytes that draw
// it and the columns they take.  A control character shows as ^X; a byte
// that is no printable character of the locale (past ASCII in one that
// has none there), a C1 control or a mark that turns the direction of
// text shows as '?', so that nothing a name holds can move the cursor or
// reorder the screen, and the editor knows the columns of all it draws;
// the others go out as they are.
struct ShownCharacter {
  const char* bytes;
  std::size_t length;
  int columns;
  bool wide;  // one glyph of COLUMNS; else each byte takes a column of its own
};
ShownCharacter show_character(const TextRules& rules, const char* text, std::size_t length);

// The columns the LENGTH bytes of TEXT take, shown character by character.
int shown_columns(const TextRules& rules, const char* text, std::size_t length);

}  // namespace druv

#endif  // DRUV_EDITOR_EDIT_TEXT_H_
