// druv-check's scan of the options list file's texts as DRUV's reader
// reads them: where each section is, each entry and description checked
// as it is read (runaway texts, texts too long, descriptions out of place,
// headers inside texts), and what the checks of the whole table need.
#ifndef DRUV_CHECK_OPTIONS_SCAN_H_
#define DRUV_CHECK_OPTIONS_SCAN_H_

#include <cstddef>
#include <vector>

#include "check/findings.h"
#include "check/tag_checks.h"
#include "options/options_reader.h"
#include "state/option_table.h"

namespace druv {

inline bool has_slot(const OptionTextRead& text) {
  return text.slot >= 0 && text.slot < OPTION_SLOTS;
}

inline bool is_entry(const OptionTextRead& text) { return text.kind == OptionTextKind::ENTRY; }

// Where a tool's section is and how many slots it fills: what the first
// load of every section gives, before any section is checked.
class SiteRecorder : public OptionsReadObserver {
 public:
  explicit SiteRecorder(int letter) { site.letter = letter; }

  void word_read(const WordRead& word) override { site.last_word = word; }
  void text_characters(const char*, std::size_t) override {}
  void text_read(const OptionTextRead& text) override {
    if (is_entry(text) && has_slot(text)) filled = text.slot + 1;
  }
  void section_ended(bool at_tilde, long line, long offset) override {
    site.found = true;
    site.tag = site.last_word;
    site.at_tilde = at_tilde;
    site.end_line = line;
    site.end_offset = offset;
  }

  SectionSite site;
  int filled = 0;
};

// The text of one section in which the tag of another section stands.
struct TagHolder {
  const SectionSite* site;  // the other section
  bool found = false;
  bool in_entry = false;
  long line = 0;  // of the entry or description
};

// What the check keeps of one tool's section, whatever the file's size.
struct SectionRecord {
  SectionSite site;
  int filled = 0;
  std::vector<TagHolder> holders;  // one for each section whose tag is inside
};

// Looks at one text's characters as they are read, keeping only where the
// first line that starts like the next entry, description or section end
// is, and where the first '-' that is not the file-selection mark is.
// Lines are counted from the text's first line.
class TextScan {
 public:
  void take(int c);

  bool runs_into = false;
  long into_lines = 0;  // lines after the first
  char into = '\0';     // '-', '=' or '~'
  bool stray_mark = false;
  long stray_lines = 0;

 private:
  void look_at_line_start(char c);
  void look_ahead(char c);

  std::size_t index_ = 0;
  long newlines_ = 0;
  bool line_start_ = false;
  int ahead_ = 0;  // characters read since a '-' at a line start; 0: none waits
};

// of the texts what the checks of the whole table need.
class SectionCheck : public OptionsReadObserver {
 public:
  SectionCheck(SectionRecord& section, long own_end, FileFindings& out)
      : section_(section), own_end_(own_end), out_(out) {}

  void word_read(const WordRead&) override {}
  void text_characters(const char* characters, std::size_t count) override {
    for (std::size_t i = 0; i < count; ++i) scan_.take(static_cast<unsigned char>(characters[i]));
  }
  void text_read(const OptionTextRead& text) override;
  void section_ended(bool, long, long) override {}

  // Entries past the 20th: told of once, after the last text.
  void check_dropped_entries();

  // The entry that went to SLOT.
  const OptionTextRead& entry(int slot) const { return entries_[slot]; }
  long entry_line(int slot) const { return entries_[slot].line; }

  // The first '-' in a stored entry that is not the mark, if any.
  bool stray_mark = false;
  long stray_line = 0;

 private:
  void check_text(const OptionTextRead& read);
  void check_description(const OptionTextRead& read);
  void note_holders(const OptionTextRead& read);

  SectionRecord& section_;
  long own_end_;
  FileFindings& out_;
  TextScan scan_;
  bool past_own_end_ = false;
  OptionTextRead entries_[OPTION_SLOTS] = {};
  long description_line_[OPTION_SLOTS] = {};
  int dropped_entries_ = 0;
  long first_dropped_line_ = 0;
};

}  // namespace druv

#endif  // DRUV_CHECK_OPTIONS_SCAN_H_
