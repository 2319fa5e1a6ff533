// The findings about section tags that the options list file and the help
// file share: missing sections, tags that never match, tags used twice.
#ifndef DRUV_CHECK_TAG_CHECKS_H_
#define DRUV_CHECK_TAG_CHECKS_H_

#include <string>
#include <vector>

#include "check/findings.h"
#include "text/section_search.h"

namespace druv {

// One letter's section as the search found it.
struct SectionSite {
  int letter;
  bool found = false;
  WordRead tag{};        // the word that starts it
  WordRead last_word{};  // not found: the file's last word, where the search ended
  bool at_tilde = false;
  long end_line = 0;  // of its '~', or of the end of the file
  long end_offset = 0;
};

// How a data file speaks of its tags.
struct TagTerms {
  const char* tag;           // "header" or "tag"
  const char* letters;       // the lower-case letters looked up, in order
  const char* when_missing;  // what DRUV does then, after "C "
};

// Keeps the last word the search read: the tag, once it is found.
class TagRecorder : public SectionSearchObserver {
 public:
  void word_read(const WordRead& word) override { last_word = word; }
  WordRead last_word{};
};

// True when the word starts with '#' and LETTER.
bool is_tag(const WordRead& word, int letter);

// The found sections whose tag stands after the tag of WITHIN and before
// its end, in the order of SECTIONS.
std::vector<const SectionSite*> sections_inside(const SectionSite& within,
                                                const std::vector<SectionSite>& sections);
// "#c (line 4), #o (line 9)".
std::string list_sections(const std::vector<const SectionSite*>& sections);

// "#c", and "C", for a letter.
std::string tag_name(int letter);
std::string command_name(int letter);

// "line 12".
std::string line_text(long line);

// Missing sections, tags as the last word, then upper-case tags and tags
// that come after the one that counts, word by word as the search reads IN.
void check_tags(TextStream& in, const std::vector<SectionSite>& sections, const TagTerms& terms,
                FileFindings& out);

}  // namespace druv

#endif  // DRUV_CHECK_TAG_CHECKS_H_
