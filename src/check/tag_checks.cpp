/*
 * Compares the tag words of a data file with the sections already found in it, and supplies the
 * wording and the range test that the other checks use. check_tags first goes over the sections
 * that were not found, then runs the section search through the stream with an observer that looks
 * at each word. The places of the sections must therefore be known before it is called.
 */
#include "check/tag_checks.h"

#include <cstring>

#include "base/bounded_string.h"

namespace druv {

namespace {

// A letter that no character equals, so the search reads every word.
constexpr int NO_LETTER = 0x100;

// Gives a pointer into SECTIONS, good only while that list is unchanged, or null when no site has
// the letter.
const SectionSite* site_of(int letter, const std::vector<SectionSite>& sections) {
  for (const SectionSite& site : sections) {
    if (site.letter == letter) return &site;
  }
  return nullptr;
}

// Only 'a' to 'z' change: 'c' is 99, less 32 gives 67, 'C'.
int upper_case(int c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }

bool is_one_of(int c, const char* letters) {
  // Both bounds matter: strchr turns its argument into a char and also finds the closing NUL, so 0
  // or 0x100 would otherwise count as one of the letters.
  return c > 0 && c <= 0xFF && std::strchr(letters, c) != nullptr;
}

// The lower-case letter of TERMS that an upper-case tag word stands for, or 0.
int upper_case_letter(const WordRead& word, const TagTerms& terms) {
  // With 'c' among the letters "#C" gives 'c'; an upper-case word whose letter is not looked up
  // gives 0 and is passed over.
  if (word.first != TAG_MARK || word.second < 'A' || word.second > 'Z') return 0;
  int letter = lower_case(word.second);
  return is_one_of(letter, terms.letters) ? letter : 0;
}

void check_missing(const SectionSite& site, const TagTerms& terms, FileFindings& out) {
  std::string tag = tag_name(site.letter);
  // A tag that is the file's last word is there but starts nothing, so it gets a finding with its
  // line in place of the one that says there is no tag.
  if (site.last_word.last && is_tag(site.last_word, site.letter)) {
    out.add(site.last_word.line, FindingKind::TAG_LAST_WORD,
            tag + " is the last word of the file, which DRUV takes for the end: " +
                command_name(site.letter) + " " + terms.when_missing);
    return;
  }
  out.add(0, FindingKind::NO_SECTION,
          std::string("no ") + tag + " " + terms.tag + ": " + command_name(site.letter) + " " +
              terms.when_missing);
}

// Tells of each tag word that never starts a section, as the search reads it.
class TagWordCheck : public SectionSearchObserver {
 public:
  TagWordCheck(const std::vector<SectionSite>& sections, const TagTerms& terms, FileFindings& out)
      : sections_(sections), terms_(terms), out_(out) {}
  void word_read(const WordRead& word) override;

 private:
  // Held by reference, so the list and the terms must outlive the check; check_tags keeps it for
  // one search only.
  const std::vector<SectionSite>& sections_;
  const TagTerms& terms_;
  FileFindings& out_;
};

void TagWordCheck::word_read(const WordRead& word) {
  if (int letter = upper_case_letter(word, terms_)) {
    out_.add(word.line, FindingKind::TAG_UPPER_CASE,
             std::string("#") + static_cast<char>(word.second) + "... never starts a section: " +
                 terms_.tag + "s are told by the lower-case letter, " + tag_name(letter));
    return;
  }
  if (word.first != TAG_MARK || !is_one_of(word.second, terms_.letters)) return;
  const SectionSite* site = site_of(word.second, sections_);
  // The tag that starts the section is itself among the words read, and the strict comparison
  // leaves it out: with the tag at 40, a word at 40 is passed over and one at 95 is told of.
  // Sections not found were dealt with by check_missing.
  if (site != nullptr && site->found && word.offset > site->tag.offset) {
    out_.add(word.line, FindingKind::TAG_UNUSED,
             "this " + tag_name(word.second) + " " + terms_.tag +
                 " is never used: the section starts at the first one, on line " +
                 std::to_string(site->tag.line));
  }
}

}  // namespace

// Only the first two characters count, so "#copy" is a tag of 'c' as well.
bool is_tag(const WordRead& word, int letter) {
  return word.first == TAG_MARK && word.second == letter;
}

std::vector<const SectionSite*> sections_inside(const SectionSite& within,
                                                const std::vector<SectionSite>& sections) {
  std::vector<const SectionSite*> inside;
  if (!within.found) return inside;
  for (const SectionSite& site : sections) {
    // WITHIN is usually in SECTIONS too, and the strict test on its own offset keeps it out. For a
    // section from 10 to 200, a tag at 80 is inside, tags at 10 and 200 are not.
    if (site.found && site.tag.offset > within.tag.offset && site.tag.offset < within.end_offset) {
      inside.push_back(&site);
    }
  }
  return inside;
}

std::string list_sections(const std::vector<const SectionSite*>& sections) {
  std::string list;
  for (const SectionSite* site : sections) {
    if (!list.empty()) list += ", ";
    list += tag_name(site->letter) + " (line " + std::to_string(site->tag.line) + ")";
  }
  return list;
}

std::string tag_name(int letter) { return std::string("#") + static_cast<char>(letter); }

std::string line_text(long line) { return "line " + std::to_string(line); }

std::string command_name(int letter) {
  return std::string(1, static_cast<char>(upper_case(letter)));
}

void check_tags(TextStream& in, const std::vector<SectionSite>& sections, const TagTerms& terms,
                FileFindings& out) {
  for (const SectionSite& site : sections) {
    if (!site.found) check_missing(site, terms, out);
  }
  TagWordCheck check(sections, terms, out);
  // Reads IN onward from where it stands, so it must be at the start of the file. The result is
  // not needed, as the findings come from the observer.
  find_section_tag(in, NO_LETTER, &check);
}

}  // namespace druv
