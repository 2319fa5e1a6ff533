/*
 * Scans a stream word by word for a tag, telling the observer of each word before judging it, so
 * the word that ends the search is reported too.
 */
#include "text/section_search.h"

namespace druv {

namespace {
constexpr int BLANK = ' ';
constexpr int TAB = '\t';
}  // namespace

bool is_word_space(int c) { return c == BLANK || c == TAB || c == '\n' || c == '\r'; }

bool find_section_tag(TextStream& in, int letter, SectionSearchObserver* observer) {
  for (;;) {
    int c;
    do c = in.get();
    while (is_word_space(c));
    if (c == END_OF_TEXT) return false;

    // Words of any length: only their first two characters are kept.
    WordRead word{c, END_OF_TEXT, in.line_number(), in.offset() - 1, false};
    for (c = in.get(); c != END_OF_TEXT && !is_word_space(c); c = in.get()) {
      if (word.second == END_OF_TEXT) word.second = c;
    }
    word.last = c == END_OF_TEXT || in.at_end();
    if (observer != nullptr) observer->word_read(word);
    if (word.last) return false;
    in.unget(c);
    // The rest of the word is not compared: "#abc" is found as the tag of letter a.
    if (word.first == TAG_MARK && word.second == letter) return true;
  }
}

}  // namespace druv
