// The search for a section tag ('#' and a command letter) that the options
// list file and the help file share.
#ifndef DRUV_TEXT_SECTION_SEARCH_H_
#define DRUV_TEXT_SECTION_SEARCH_H_

#include "platform/text_stream.h"

namespace druv {

// One word as the search read it.  SECOND is END_OF_TEXT for a word of one
// character; LINE and OFFSET are those of its first character.  LAST: no
// character is left after the word and the one that ends it, so the search
// ends without comparing it.
struct WordRead {
  int first;
  int second;
  long line;
  long offset;
  bool last;
};

// Told of every word the search reads, so druv-check can say where things are.
class SectionSearchObserver {
 public:
  virtual ~SectionSearchObserver() = default;
  virtual void word_read(const WordRead& word) = 0;
};

// A section begins with its tag, '#' and the command letter, and ends at '~'.
constexpr int TAG_MARK = '#';
constexpr int SECTION_END = '~';

// White space between words: blank, tab, newline and a lone CR.
bool is_word_space(int c);

// Reads word after word until one whose first two characters are '#' and
// LETTER.  True when found: the white-space character that ends the tag is
// then the next character of IN.  False at the end, which is reached when
// no word is left, or when nothing is left after a word and the one
// white-space character that ends it; that test comes before the comparison.
// OBSERVER, when given, hears of each word read.
bool find_section_tag(TextStream& in, int letter, SectionSearchObserver* observer = nullptr);

}  // namespace druv

#endif  // DRUV_TEXT_SECTION_SEARCH_H_
