// The search for a section tag ('#' and a command letter) that the options
// list file and the help file share.
#ifndef DRUV_OPTIONS_SECTION_SEARCH_H_
#define DRUV_OPTIONS_SECTION_SEARCH_H_

#include "platform/text_stream.h"

namespace druv {

// White space between words: blank, tab, newline and a lone CR.
bool is_word_space(int c);

// Reads word after word until one whose first two characters are '#' and
// LETTER.  True when found: the white-space character that ends the tag is
// then the next character of IN.  False at the end, which is reached when
// no word is left, or when nothing is left after a word and the one
// white-space character that ends it; that test comes before the comparison.
bool find_section_tag(TextStream& in, int letter);

}  // namespace druv

#endif  // DRUV_OPTIONS_SECTION_SEARCH_H_
