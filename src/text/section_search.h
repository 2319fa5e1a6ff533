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

// A piece of a section's text as the help viewer reads it after the tag:
// a run of plain text, which may end a line, or else the one character
// read: a lone CR, a byte still to be read from the file, or the
// SECTION_END or END_OF_TEXT that ends the section.
struct SectionText {
  TextRun run;
  int c;  // when RUN is empty
};

// The next piece of the section's text in IN.  The help viewer pages the
// section piece by piece, and druv-check reads it the same way.
inline SectionText read_section_text(TextStream& in) {
  TextRun run = in.read_run(SECTION_END);
  return {run, run.length > 0 ? 0 : in.get()};
}

inline bool ends_section(const SectionText& text) {
  return text.run.length == 0 && (text.c == SECTION_END || text.c == END_OF_TEXT);
}

inline bool ends_line(const SectionText& text) {
  return text.run.length > 0 ? text.run.text[text.run.length - 1] == '\n' : text.c == '\n';
}

}  // namespace druv

#endif  // DRUV_TEXT_SECTION_SEARCH_H_
