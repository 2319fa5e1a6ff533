#include "check/options_check.h"

#include <cstring>
#include <string>
#include <vector>

#include "check/tag_checks.h"
#include "state/shell_state.h"
#include "state/option_table.h"
#include "options/options_reader.h"
#include "tools/tool_table.h"

namespace druv {

namespace {

constexpr TagTerms OPTION_TERMS{"header", TOOL_LETTERS.text,
                                "prints \"Invalid option\", asks \"Specify File: \" and has no "
                                "options to list"};

// The characters after a line's first '-' that tell whether it starts an
// entry: "-x 1" and "-x -1" have the count or the mark in the third.
constexpr int ENTRY_LOOK_AHEAD = 3;

bool has_slot(const OptionTextRead& text) { return text.slot >= 0 && text.slot < OPTION_SLOTS; }

bool is_entry(const OptionTextRead& text) { return text.kind == OptionTextKind::ENTRY; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string line_text(long line) { return "line " + std::to_string(line); }

// Where a tool's section is and how many slots it fills: what the first
// load of every section gives, before any section is checked.
class SiteRecorder : public OptionsReadObserver {
 public:
  explicit SiteRecorder(int letter) { site.letter = letter; }

  void word_read(const WordRead& word) override { site.last_word = word; }
  void text_character(int) override {}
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

void TextScan::take(int c) {
  char ch = static_cast<char>(c);
  if (ahead_ > 0) look_ahead(ch);
  if (!runs_into) look_at_line_start(ch);
  // Only the first 79 characters are stored, and only they can mark.
  if (!stray_mark && ch == FILE_SELECTION_MARK && index_ < OPTION_TEXT_SIZE - 1 &&
      index_ != COUNT_POSITION) {
    stray_mark = true;
    stray_lines = newlines_;
  }
  if (ch == '\n') ++newlines_;
  ++index_;
}

void TextScan::look_at_line_start(char c) {
  if (c == '\n') {
    line_start_ = true;
    return;
  }
  if (!line_start_ || c == ' ' || c == '\t' || c == '\r') return;
  line_start_ = false;
  into_lines = newlines_;
  into = c;
  if (c == '=' || c == SECTION_END) runs_into = true;
  if (c == FILE_SELECTION_MARK) ahead_ = 1;
}

// A '-' starts an entry when the next three characters stay on its line and
// the third is a count or the mark.
void TextScan::look_ahead(char c) {
  if (c == '\n') {
    ahead_ = 0;
  } else if (ahead_++ == ENTRY_LOOK_AHEAD) {
    runs_into = is_digit(c) || c == FILE_SELECTION_MARK;
    ahead_ = 0;
  }
}

std::string what_it_runs_into(char c) {
  if (c == '-') return "which looks like the next entry";
  if (c == '=') return "which looks like a description";
  return "which holds a '~'";
}

void check_runaway(const OptionTextRead& read, const TextScan& scan, FileFindings& out) {
  bool entry = is_entry(read);
  std::string name = entry ? "entry" : "description";
  std::string end = entry ? "'.'" : "'!'";
  if (read.ended && !scan.runs_into) return;
  std::string finding = name + " has no " + end;
  if (scan.runs_into) {
    finding +=
        " before " + line_text(read.line + scan.into_lines) + ", " + what_it_runs_into(scan.into);
  }
  finding += read.ended ? ": it runs on to the " + end + " on " + line_text(read.end_line)
                        : ": it runs on to the end of the file";
  out.add(read.line, Severity::WARNING, entry ? "entry-runs-on" : "description-runs-on", finding);
}

// The second load of a section: checks each text as it is read, and keeps
// of the texts what the checks of the whole table need.
class SectionCheck : public OptionsReadObserver {
 public:
  SectionCheck(SectionRecord& section, long own_end, FileFindings& out)
      : section_(section), own_end_(own_end), out_(out) {}

  void word_read(const WordRead&) override {}
  void text_character(int c) override { scan_.take(c); }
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

void SectionCheck::text_read(const OptionTextRead& read) {
  if (is_entry(read) && has_slot(read)) {
    entries_[read.slot] = read;
    if (!stray_mark && scan_.stray_mark) {
      stray_mark = true;
      stray_line = read.line + scan_.stray_lines;
    }
  }
  note_holders(read);
  // What follows another tag inside the section is told of with that section.
  if (read.offset >= own_end_) past_own_end_ = true;
  if (!past_own_end_) check_text(read);
  scan_ = TextScan();
}

// Texts past 79 characters, descriptions without an entry or after another
// one, texts that run on.
void SectionCheck::check_text(const OptionTextRead& read) {
  check_runaway(read, scan_, out_);
  if (is_entry(read) && !has_slot(read)) {
    if (dropped_entries_++ == 0) first_dropped_line_ = read.line;
    return;
  }
  if (has_slot(read) && read.length > OPTION_TEXT_SIZE - 1) {
    out_.add(read.line, Severity::WARNING, "text-too-long",
             std::string(is_entry(read) ? "entry" : "description") + " is " +
                 std::to_string(read.length) + " characters long: DRUV keeps the first 79");
  }
  if (!is_entry(read)) check_description(read);
}

void SectionCheck::check_description(const OptionTextRead& read) {
  if (read.slot < 0) {
    out_.add(read.line, Severity::WARNING, "description-without-entry",
             "description before the first entry of " + tag_name(section_.site.letter) +
                 ": DRUV drops it");
  } else if (has_slot(read)) {
    long& earlier = description_line_[read.slot];
    if (earlier != 0) {
      out_.add(read.line, Severity::WARNING, "description-replaced",
               "second description for the entry on " + line_text(entry_line(read.slot)) +
                   ": it replaces the one on " + line_text(earlier));
    }
    earlier = read.line;
  }
}

// The tag of another section inside this text: it starts there.
void SectionCheck::note_holders(const OptionTextRead& read) {
  for (TagHolder& holder : section_.holders) {
    long tag = holder.site->tag.offset;
    if (tag > read.offset && tag < read.end_offset) {
      holder.found = true;
      holder.in_entry = is_entry(read);
      holder.line = read.line;
    }
  }
}

void SectionCheck::check_dropped_entries() {
  if (dropped_entries_ == 0) return;
  out_.add(first_dropped_line_, Severity::WARNING, "too-many-entries",
           "entry 21 of " + tag_name(section_.site.letter) + ": DRUV has room for 20 and drops " +
               (dropped_entries_ == 1
                    ? std::string("it")
                    : "it and the " + std::to_string(dropped_entries_ - 1) + " after it"));
}

// The first filled slot with an empty entry text, which ends the option
// list, file selection and the command line; else FILLED.
int list_end(int filled) {
  for (int slot = 0; slot < filled; ++slot) {
    if (shell.options.spec[slot][0] == '\0') return slot;
  }
  return filled;
}

// Counts, marks, keys and the empty entry, as the rest of DRUV reads the table.
void check_entries(const SectionCheck& section, int letter, int end, int filled, long own_end,
                   FileFindings& out) {
  for (int slot = 0; slot < end && section.entry(slot).offset < own_end; ++slot) {
    long line = section.entry_line(slot);
    bool marked = is_marked_entry(shell.options, slot);
    char count =
        option_entry_char(shell.options, slot, marked ? MARKED_COUNT_POSITION : COUNT_POSITION);
    if (count != '\0' && !is_digit(count)) {
      out.add(line, Severity::WARNING, "count-not-digit",
              std::string("count character '") + count +
                  "' is not a digit: the option takes no arguments");
    }
    if (marked && option_argument_count(shell.options, slot) == 0) {
      out.add(line, Severity::WARNING, "marked-count-zero",
              "marked entry with count 0: file selection asks nothing for it");
    }
    int key = option_key(shell.options, slot);
    int first = find_option_slot(shell.options, key);
    if (first != slot) {
      out.add(line, Severity::WARNING, "duplicate-key",
              "in " + tag_name(letter) + ", key '" + static_cast<char>(key) +
                  "' is already the key of the entry on " + line_text(section.entry_line(first)) +
                  ": the menu and file selection reach only that one");
    }
  }
  int after = 0;
  for (int slot = end + 1; slot < filled; ++slot) {
    if (shell.options.spec[slot][0] != '\0') ++after;
  }
  if (after > 0 && section.entry(end).offset < own_end) {
    out.add(section.entry_line(end), Severity::WARNING, "empty-entry",
            "empty entry ends the option list: " +
                (after == 1 ? std::string("the entry after it is")
                            : "the " + std::to_string(after) + " entries after it are") +
                " never listed, asked or put on the command line");
  }
}

bool file_selection_asks(int end) {
  for (int slot = 0; slot < end; ++slot) {
    if (!is_marked_entry(shell.options, slot)) continue;
    int asked = find_option_slot(shell.options, option_key(shell.options, slot));
    if (option_argument_count(shell.options, asked) > 0) return true;
  }
  return false;
}

// A '-' in an entry makes file selection skip "Specify File: " and ask the
// marked entries instead; when none of them asks, the command has no file.
void check_file_selection(const SectionCheck& section, const SectionSite& site, int loaded, int end,
                          FileFindings& out) {
  if (loaded != OPTIONS_MAY_BE_MARKED || file_selection_asks(end)) return;
  bool any_marked = false;
  for (int slot = 0; slot < end; ++slot)
    any_marked = any_marked || is_marked_entry(shell.options, slot);
  if (!any_marked && section.stray_mark) {
    out.add(section.stray_line, Severity::ERROR, "stray-mark",
            "this '-' is not the file-selection mark (the third character of an entry), yet it "
            "makes DRUV skip \"Specify File: \"; no entry is marked, so nothing is asked and " +
                command_name(site.letter) + " ends without a word");
    return;
  }
  out.add(site.tag.line, Severity::ERROR, "asks-nothing",
          "file selection asks nothing: no marked entry in the list takes an argument, so " +
              command_name(site.letter) + " ends without a word");
}

// The entry of SLOT with the file-selection mark before its count, a
// count of 0 or none made 1, on one line: "-i -1 input file.".  An entry
// that DRUV cut (CUT) ends in "..." where it was cut, not as if whole.
std::string marked_form(int slot, bool cut) {
  const char* spec = shell.options.spec[slot];
  std::size_t length = std::strlen(spec);
  char count = length > COUNT_POSITION ? spec[COUNT_POSITION] : '\0';
  std::string rest;
  if (is_digit(count)) {
    rest = spec + COUNT_POSITION + 1;
  } else if (length > COUNT_POSITION) {
    rest = std::string(" ") + (spec + COUNT_POSITION);
  }
  // An entry may run over lines; each finding stays one line.
  for (char& c : rest) {
    if (static_cast<unsigned char>(c) < ' ') c = ' ';
  }
  char asked = is_digit(count) && count != '0' ? count : '1';
  return std::string("-") + spec[KEY_POSITION] + " " + FILE_SELECTION_MARK + asked + rest +
         (cut ? "..." : ".");
}

// The names reach the command line only as the values of the 'i' and 'o'
// entries, and the 'i' value only from a marked entry.  File selection
// stops at the empty entry that ends the list (END): marking an entry
// after it alone would make it ask nothing.
void check_file_name_entries(const SectionCheck& section, const SectionSite& site, int loaded,
                             int end, FileFindings& out) {
  std::string tag = tag_name(site.letter);
  int input = find_option_slot(shell.options, 'i');
  if (input < 0) {
    out.add(site.tag.line, Severity::ERROR, "no-input-entry",
            tag + " has no 'i' entry: the input file name never reaches the command line");
  } else if (!is_marked_entry(shell.options, input)) {
    std::string asked = loaded == OPTIONS_UNMARKED
                            ? "file selection asks \"Specify File: \", but the name typed there"
                            : "file selection does not ask for it, so the input file name";
    std::string fix = input > end ? "remove the empty entry on " +
                                        line_text(section.entry_line(end)) + " and mark it: \""
                                  : "mark it: \"";
    bool cut = section.entry(input).length > OPTION_TEXT_SIZE - 1;
    out.add(section.entry_line(input), Severity::ERROR, "unmarked-input-entry",
            "the 'i' entry of " + tag + " is not marked: " + asked +
                " never reaches the command line; " + fix + marked_form(input, cut) + "\"");
  }
  if (find_option_slot(shell.options, 'o') < 0) {
    out.add(site.tag.line, Severity::WARNING, "no-output-entry",
            tag + " has no 'o' entry: the output file name never reaches the command line");
  }
}

void note_section(const SectionRecord& section, FileFindings& out) {
  const SectionSite& site = section.site;
  std::string ending = site.at_tilde ? "ends at the '~' on " + line_text(site.end_line)
                                     : "runs to the end of the file";
  out.add(site.tag.line, Severity::NOTE, "section",
          "section " + tag_name(site.letter) + " starts here: " + std::to_string(section.filled) +
              (section.filled == 1 ? " entry" : " entries") + ", " + ending);
}

// Loads the section of LETTER as file selection does, telling OBSERVER;
// gives the result of the load.
int load_section(int letter, OptionsReadObserver& observer) {
  clear_option_table(shell.options);
  return load_tool_options(letter, LOAD_FOR_FILE_SELECTION, &observer);
}

SectionRecord find_section(int letter) {
  SiteRecorder recorder(letter);
  load_section(letter, recorder);
  return {recorder.site, recorder.filled, {}};
}

// Where the section's own text ends: at the first other tag inside it, as
// what follows is told of with that tag's section.
long own_end(const SectionSite& site, const std::vector<SectionSite>& sites) {
  long end = site.end_offset;
  for (const SectionSite* inside : sections_inside(site, sites)) {
    if (inside->tag.offset < end) end = inside->tag.offset;
  }
  return end;
}

// Loads the section again and checks it, the table as DRUV has it.
void check_section(SectionRecord& section, const std::vector<SectionSite>& sites,
                   FileFindings& out) {
  if (!section.site.found) return;
  for (const SectionSite* inside : sections_inside(section.site, sites)) {
    section.holders.push_back({inside});
  }
  note_section(section, out);
  long end_of_own = own_end(section.site, sites);
  SectionCheck texts(section, end_of_own, out);
  int loaded = load_section(section.site.letter, texts);
  texts.check_dropped_entries();
  int end = list_end(section.filled);
  check_entries(texts, section.site.letter, end, section.filled, end_of_own, out);
  check_file_selection(texts, section.site, loaded, end, out);
  check_file_name_entries(texts, section.site, loaded, end, out);
}

// A section without '~' reads on through the sections after it.
void check_section_end(const SectionSite& site, const std::vector<SectionSite>& sites,
                       FileFindings& out) {
  if (!site.found || site.at_tilde) return;
  std::vector<const SectionSite*> inside = sections_inside(site, sites);
  std::string through = inside.empty() ? "" : ", through " + list_sections(inside) + ",";
  out.add(site.tag.line, Severity::ERROR, "no-tilde",
          tag_name(site.letter) + " has no '~': DRUV reads on to the end of the file" + through +
              " and O at the execute prompt lists nothing");
}

// A header that stands in another section is read twice: as the start of
// its own section, and as text of the other.
void check_header_places(const std::vector<SectionRecord>& sections, FileFindings& out) {
  for (const SectionRecord& other : sections) {
    std::string other_tag = tag_name(other.site.letter);
    for (const TagHolder& holder : other.holders) {
      const SectionSite& site = *holder.site;
      std::string tag = tag_name(site.letter);
      if (holder.found) {
        out.add(site.tag.line, Severity::WARNING, "tag-in-text",
                tag + " stands inside the " + (holder.in_entry ? "entry" : "description") + " of " +
                    other_tag + " that starts on " + line_text(holder.line) + ": " +
                    command_name(site.letter) + "'s section starts here, in the middle of it");
      } else if (other.site.at_tilde) {
        out.add(site.tag.line, Severity::WARNING, "tag-in-section",
                tag + " stands inside section " + other_tag + ", which ends on " +
                    line_text(other.site.end_line) + ": the entries up to there belong to both");
      }
    }
  }
}

}  // namespace

void check_options_file(FileFindings& out) {
  OpenStream file(OPTIONS_FILE_NAME, FileRule::REGULAR_ONLY);
  if (!file.is_open()) {
    out.add(0, Severity::WARNING, "no-file",
            "no options list file: every tool asks \"Specify File: \", and O at the execute "
            "prompt asks for the whole command line");
    return;
  }
  std::vector<SectionRecord> sections;
  std::vector<SectionSite> sites;
  for (const char* letter = TOOL_LETTERS.text; *letter != '\0'; ++letter) {
    sections.push_back(find_section(*letter));
    sites.push_back(sections.back().site);
  }
  for (SectionRecord& section : sections) check_section(section, sites, out);
  for (const SectionSite& site : sites) check_section_end(site, sites, out);
  check_header_places(sections, out);
  check_tags(file.text(), sites, OPTION_TERMS, out);
  out.sort_by_line();
}

}  // namespace druv
