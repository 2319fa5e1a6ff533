#include "options/section_search.h"

namespace druv {

namespace {
constexpr int TAG_MARK = '#';
}  // namespace

bool is_word_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool find_section_tag(TextStream& in, int letter) {
  for (;;) {
    int c;
    do c = in.get();
    while (is_word_space(c));
    if (c == END_OF_TEXT) return false;

    // Words of any length: only their first two characters are kept.
    int first = c;
    int second = END_OF_TEXT;
    for (c = in.get(); c != END_OF_TEXT && !is_word_space(c); c = in.get()) {
      if (second == END_OF_TEXT) second = c;
    }
    if (c == END_OF_TEXT || in.at_end()) return false;
    in.unget(c);
    if (first == TAG_MARK && second == letter) return true;
  }
}

}  // namespace druv
