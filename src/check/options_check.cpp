#include "check/options_check.h"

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

// One entry or description, with every character read for it.
struct TextRecord {
  OptionTextRead read{};
  std::string characters;
};

// What one load of a tool's section told the observer.
class SectionRecorder : public OptionsReadObserver {
 public:
  explicit SectionRecorder(int letter) { site.letter = letter; }

  void word_read(const WordRead& word) override { last_word_ = word; }
  void text_character(int c) override { characters_ += static_cast<char>(c); }
  void text_read(const OptionTextRead& text) override {
    texts.push_back({text, characters_});
    characters_.clear();
  }
  void section_ended(bool at_tilde, long line, long offset) override {
    site.found = true;
    site.tag = last_word_;
    site.at_tilde = at_tilde;
    site.end_line = line;
    site.end_offset = offset;
  }

  SectionSite site;
  std::vector<TextRecord> texts;

 private:
  WordRead last_word_{};
  std::string characters_;
};

// The line of character INDEX of a text.
long line_at(const TextRecord& text, std::size_t index) {
  long line = text.read.line;
  for (std::size_t i = 0; i < index && i < text.characters.size(); ++i) {
    if (text.characters[i] == '\n') ++line;
  }
  return line;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether the characters from INDEX on read like the start of an entry
// ("-x 1", "-x -1"), of a description or of the section end.
bool starts_like_next(const std::string& text, std::size_t index) {
  char c = text[index];
  if (c == '=' || c == '~') return true;
  if (c != '-' || index + 3 >= text.size()) return false;
  for (std::size_t i = index + 1; i <= index + 3; ++i) {
    if (text[i] == '\n') return false;
  }
  char count = text[index + 3];
  return is_digit(count) || count == FILE_SELECTION_MARK;
}

// The index of the first line inside TEXT that starts like the next entry,
// description or section end, or npos.
std::size_t runs_into(const std::string& text) {
  bool line_start = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      line_start = true;
    } else if (line_start && c != ' ' && c != '\t' && c != '\r') {
      if (starts_like_next(text, i)) return i;
      line_start = false;
    }
  }
  return std::string::npos;
}

// The index of the first stored '-' that is not the file-selection mark, or npos.
std::size_t stray_mark(const std::string& text) {
  for (std::size_t i = 0; i < text.size() && i < OPTION_TEXT_SIZE - 1; ++i) {
    if (text[i] == FILE_SELECTION_MARK && i != COUNT_POSITION) return i;
  }
  return std::string::npos;
}

bool has_slot(const OptionTextRead& text) { return text.slot >= 0 && text.slot < OPTION_SLOTS; }

bool is_entry(const TextRecord& text) { return text.read.kind == OptionTextKind::ENTRY; }

std::string line_text(long line) { return "line " + std::to_string(line); }

// The entry that went to SLOT.
const OptionTextRead& entry_of(const SectionRecorder& section, int slot) {
  static const OptionTextRead none{};
  for (const TextRecord& text : section.texts) {
    if (is_entry(text) && text.read.slot == slot) return text.read;
  }
  return none;
}

long entry_line(const SectionRecorder& section, int slot) { return entry_of(section, slot).line; }

// How many slots the section filled.
int filled_slots(const SectionRecorder& section) {
  int filled = 0;
  for (const TextRecord& text : section.texts) {
    if (is_entry(text) && has_slot(text.read)) filled = text.read.slot + 1;
  }
  return filled;
}

// The first filled slot with an empty entry text, which ends the option
// list, file selection and the command line; else FILLED.
int list_end(int filled) {
  for (int slot = 0; slot < filled; ++slot) {
    if (shell.options.spec[slot][0] == '\0') return slot;
  }
  return filled;
}

std::string what_it_runs_into(char c) {
  if (c == '-') return "which looks like the next entry";
  if (c == '=') return "which looks like a description";
  return "which holds a '~'";
}

void check_runaway(const TextRecord& text, FileFindings& out) {
  bool entry = is_entry(text);
  std::string name = entry ? "entry" : "description";
  std::string end = entry ? "'.'" : "'!'";
  std::size_t into = runs_into(text.characters);
  if (text.read.ended && into == std::string::npos) return;
  std::string finding = name + " has no " + end;
  if (into != std::string::npos) {
    finding += " before " + line_text(line_at(text, into)) + ", " +
               what_it_runs_into(text.characters[into]);
  }
  finding += text.read.ended ? ": it runs on to the " + end + " on " + line_text(text.read.end_line)
                             : ": it runs on to the end of the file";
  out.add(text.read.line, Severity::WARNING, entry ? "entry-runs-on" : "description-runs-on",
          finding);
}

// Entries past the 20th, texts past 79 characters, descriptions without an
// entry or after another one, texts that run on.
void check_texts(const SectionRecorder& section, long own_end, FileFindings& out) {
  int dropped_entries = 0;
  long first_dropped_line = 0;
  std::vector<long> description_line(OPTION_SLOTS, 0);
  for (const TextRecord& text : section.texts) {
    const OptionTextRead& read = text.read;
    if (read.offset >= own_end) break;
    check_runaway(text, out);
    if (is_entry(text) && !has_slot(read)) {
      if (dropped_entries++ == 0) first_dropped_line = read.line;
      continue;
    }
    std::string name = is_entry(text) ? "entry" : "description";
    if (has_slot(read) && read.length > OPTION_TEXT_SIZE - 1) {
      out.add(read.line, Severity::WARNING, "text-too-long",
              name + " is " + std::to_string(read.length) +
                  " characters long: DRUV keeps the first 79");
    }
    if (is_entry(text)) continue;
    if (read.slot < 0) {
      out.add(read.line, Severity::WARNING, "description-without-entry",
              "description before the first entry of " + tag_name(section.site.letter) +
                  ": DRUV drops it");
    } else if (has_slot(read)) {
      long& earlier = description_line[read.slot];
      if (earlier != 0) {
        out.add(read.line, Severity::WARNING, "description-replaced",
                "second description for the entry on " + line_text(entry_line(section, read.slot)) +
                    ": it replaces the one on " + line_text(earlier));
      }
      earlier = read.line;
    }
  }
  if (dropped_entries > 0) {
    out.add(first_dropped_line, Severity::WARNING, "too-many-entries",
            "entry 21 of " + tag_name(section.site.letter) + ": DRUV has room for 20 and drops " +
                (dropped_entries == 1 ? std::string("it")
                                      : "it and the " + std::to_string(dropped_entries - 1) +
                                            " after it"));
  }
}

// Counts, marks, keys and the empty entry, as the rest of DRUV reads the table.
void check_entries(const SectionRecorder& section, int end, int filled, long own_end,
                   FileFindings& out) {
  for (int slot = 0; slot < end && entry_of(section, slot).offset < own_end; ++slot) {
    long line = entry_line(section, slot);
    bool marked = is_marked_entry(shell.options, slot);
    char count = option_entry_char(shell.options, slot, marked ? MARKED_COUNT_POSITION : COUNT_POSITION);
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
              "in " + tag_name(section.site.letter) + ", key '" + static_cast<char>(key) +
                  "' is already the key of the entry on " + line_text(entry_line(section, first)) +
                  ": the menu and file selection reach only that one");
    }
  }
  int after = 0;
  for (int slot = end + 1; slot < filled; ++slot) {
    if (shell.options.spec[slot][0] != '\0') ++after;
  }
  if (after > 0 && entry_of(section, end).offset < own_end) {
    out.add(entry_line(section, end), Severity::WARNING, "empty-entry",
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
void check_file_selection(const SectionRecorder& section, int loaded, int end, FileFindings& out) {
  if (loaded != OPTIONS_MAY_BE_MARKED || file_selection_asks(end)) return;
  bool any_marked = false;
  for (int slot = 0; slot < end; ++slot) any_marked = any_marked || is_marked_entry(shell.options, slot);
  if (!any_marked) {
    for (const TextRecord& text : section.texts) {
      std::size_t mark = stray_mark(text.characters);
      if (!is_entry(text) || !has_slot(text.read) || mark == std::string::npos) continue;
      out.add(line_at(text, mark), Severity::ERROR, "stray-mark",
              "this '-' is not the file-selection mark (the third character of an entry), yet it "
              "makes DRUV skip \"Specify File: \"; no entry is marked, so nothing is asked and " +
                  command_name(section.site.letter) + " ends without a word");
      return;
    }
  }
  out.add(section.site.tag.line, Severity::ERROR, "asks-nothing",
          "file selection asks nothing: no marked entry in the list takes an argument, so " +
              command_name(section.site.letter) + " ends without a word");
}

void check_file_name_entries(const SectionRecorder& section, FileFindings& out) {
  std::string tag = tag_name(section.site.letter);
  if (find_option_slot(shell.options, 'i') < 0) {
    out.add(section.site.tag.line, Severity::ERROR, "no-input-entry",
            tag + " has no 'i' entry: the input file name never reaches the command line");
  }
  if (find_option_slot(shell.options, 'o') < 0) {
    out.add(section.site.tag.line, Severity::WARNING, "no-output-entry",
            tag + " has no 'o' entry: the output file name never reaches the command line");
  }
}

void note_section(const SectionRecorder& section, int filled, FileFindings& out) {
  const SectionSite& site = section.site;
  std::string ending = site.at_tilde ? "ends at the '~' on " + line_text(site.end_line)
                                     : "runs to the end of the file";
  out.add(site.tag.line, Severity::NOTE, "section",
          "section " + tag_name(site.letter) + " starts here: " + std::to_string(filled) +
              (filled == 1 ? " entry" : " entries") + ", " + ending);
}

// Loads the section of LETTER as file selection does; LOADED gets the result.
SectionRecorder load_section(int letter, int& loaded) {
  SectionRecorder section(letter);
  clear_option_table(shell.options);
  loaded = load_tool_options(letter, LOAD_FOR_FILE_SELECTION, &section);
  return section;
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

// Loads the section of LETTER again and checks it, the table as DRUV has it.
void check_section(int letter, const std::vector<SectionSite>& sites, FileFindings& out) {
  int loaded;
  SectionRecorder section = load_section(letter, loaded);
  if (!section.site.found) return;
  long end_of_own = own_end(section.site, sites);
  int filled = filled_slots(section);
  int end = list_end(filled);
  note_section(section, filled, out);
  check_texts(section, end_of_own, out);
  check_entries(section, end, filled, end_of_own, out);
  check_file_selection(section, loaded, end, out);
  check_file_name_entries(section, out);
}

// A section without '~' reads on through the sections after it.
void check_section_end(const SectionRecorder& section, const std::vector<SectionSite>& sites,
                       FileFindings& out) {
  const SectionSite& site = section.site;
  if (!site.found || site.at_tilde) return;
  std::vector<const SectionSite*> inside = sections_inside(site, sites);
  std::string through = inside.empty() ? "" : ", through " + list_sections(inside) + ",";
  out.add(site.tag.line, Severity::ERROR, "no-tilde",
          tag_name(site.letter) + " has no '~': DRUV reads on to the end of the file" + through +
              " and O at the execute prompt lists nothing");
}

// A header that stands in another section is read twice: as the start of
// its own section, and as text of the other.
void check_header_places(const std::vector<SectionRecorder>& sections,
                         const std::vector<SectionSite>& sites, FileFindings& out) {
  for (const SectionRecorder& other : sections) {
    for (const SectionSite* site : sections_inside(other.site, sites)) {
      std::string tag = tag_name(site->letter);
      std::string other_tag = tag_name(other.site.letter);
      const TextRecord* holder = nullptr;
      for (const TextRecord& text : other.texts) {
        bool inside = site->tag.offset > text.read.offset && site->tag.offset < text.read.end_offset;
        if (inside) holder = &text;
      }
      if (holder != nullptr) {
        out.add(site->tag.line, Severity::WARNING, "tag-in-text",
                tag + " stands inside the " + (is_entry(*holder) ? "entry" : "description") +
                    " of " + other_tag + " that starts on " + line_text(holder->read.line) + ": " +
                    command_name(site->letter) + "'s section starts here, in the middle of it");
      } else if (other.site.at_tilde) {
        out.add(site->tag.line, Severity::WARNING, "tag-in-section",
                tag + " stands inside section " + other_tag + ", which ends on " +
                    line_text(other.site.end_line) + ": the entries up to there belong to both");
      }
    }
  }
}

}  // namespace

void check_options_file(FileFindings& out) {
  std::vector<WordRead> words;
  {
    OpenStream file(OPTIONS_FILE_NAME, FileRule::REGULAR_ONLY);
    if (!file.is_open()) {
      out.add(0, Severity::WARNING, "no-file",
              "no options list file: every tool asks \"Specify File: \", and O at the execute "
              "prompt asks for the whole command line");
      return;
    }
    words = survey_words(file.text());
  }
  std::vector<SectionRecorder> sections;
  std::vector<SectionSite> sites;
  for (const char* letter = TOOL_LETTERS.text; *letter != '\0'; ++letter) {
    int loaded;
    sections.push_back(load_section(*letter, loaded));
    sites.push_back(sections.back().site);
  }
  for (const char* letter = TOOL_LETTERS.text; *letter != '\0'; ++letter) {
    check_section(*letter, sites, out);
  }
  for (const SectionRecorder& section : sections) check_section_end(section, sites, out);
  check_header_places(sections, sites, out);
  check_tags(words, sites, OPTION_TERMS, out);
  out.sort_by_line();
}

}  // namespace druv
