#include "check/option_table_checks.h"

#include <cstring>
#include <string>

#include "base/bounded_string.h"
#include "check/tag_checks.h"

namespace druv {

namespace {

constexpr unsigned char DELETE = 0x7F;

// A character of the file as a finding quotes it: a control character in
// caret notation (^J, ^[, ^? for DEL), so that each finding stays one
// line and sends no control code to the terminal it is read on.
std::string shown_character(int c) {
  unsigned char byte = static_cast<unsigned char>(c);
  if (byte < ' ') return std::string("^") + static_cast<char>(byte + '@');
  if (byte == DELETE) return "^?";
  return std::string(1, static_cast<char>(byte));
}

// The first filled slot with an empty entry text, which ends the option
// list, file selection and the command line; else the slots filled.
int list_end(const OptionTable& table, int filled) {
  for (int slot = 0; slot < filled; ++slot) {
    if (table.entry[slot][0] == '\0') return slot;
  }
  return filled;
}

// Counts, marks, keys and the empty entry, as the rest of DRUV reads the table.
void check_entries(const OptionTable& table, const SectionFacts& facts, int end,
                   FileFindings& out) {
  for (int slot = 0; slot < end && facts.entry_own[slot]; ++slot) {
    long line = facts.entry_line[slot];
    bool marked = is_marked_entry(table, slot);
    char count = option_entry_char(table, slot, marked ? MARKED_COUNT_POSITION : COUNT_POSITION);
    if (count != '\0' && !is_digit(count)) {
      out.add(line, FindingKind::COUNT_NOT_DIGIT,
              "count character '" + shown_character(count) +
                  "' is not a digit: the option takes no arguments");
    }
    if (marked && option_argument_count(table, slot) == 0) {
      out.add(line, FindingKind::MARKED_COUNT_ZERO,
              "marked entry with count 0: file selection asks nothing for it");
    }
    int key = option_key(table, slot);
    int first = find_option_slot(table, key);
    if (first != slot) {
      out.add(line, FindingKind::DUPLICATE_KEY,
              "in " + tag_name(facts.letter) + ", key '" + shown_character(key) +
                  "' is already the key of the entry on " + line_text(facts.entry_line[first]) +
                  ": the menu and file selection reach only that one");
    }
  }
  int after = 0;
  for (int slot = end + 1; slot < facts.filled; ++slot) {
    if (table.entry[slot][0] != '\0') ++after;
  }
  if (after > 0 && facts.entry_own[end]) {
    out.add(facts.entry_line[end], FindingKind::EMPTY_ENTRY,
            "empty entry ends the option list: " +
                (after == 1 ? std::string("the entry after it is")
                            : "the " + std::to_string(after) + " entries after it are") +
                " never listed, asked or put on the command line");
  }
}

bool file_selection_asks(const OptionTable& table, int end) {
  for (int slot = 0; slot < end; ++slot) {
    if (!is_marked_entry(table, slot)) continue;
    int asked = find_option_slot(table, option_key(table, slot));
    if (option_argument_count(table, asked) > 0) return true;
  }
  return false;
}

// A '-' in an entry makes file selection skip "Specify File: " and ask the
// marked entries instead; when none of them asks, the command has no file.
void check_file_selection(const OptionTable& table, const SectionFacts& facts, int end,
                          FileFindings& out) {
  if (!facts.marked || file_selection_asks(table, end)) return;
  bool any_marked = false;
  for (int slot = 0; slot < end; ++slot) any_marked = any_marked || is_marked_entry(table, slot);
  if (!any_marked && facts.stray_mark) {
    out.add(facts.stray_line, FindingKind::STRAY_MARK,
            "this '-' is not the file-selection mark (the third character of an entry), yet it "
            "makes DRUV skip \"Specify File: \"; no entry is marked, so nothing is asked and " +
                command_name(facts.letter) + " ends without a word");
    return;
  }
  out.add(facts.tag_line, FindingKind::ASKS_NOTHING,
          "file selection asks nothing: no marked entry in the list takes an argument, so " +
              command_name(facts.letter) + " ends without a word");
}

// The entry of SLOT with the file-selection mark before its count, a
// count of 0 or none made 1, on one line: "-i -1 input file.".  An entry
// that DRUV cut (CUT) ends in "..." where it was cut, not as if whole.
std::string marked_form(const OptionTable& table, int slot, bool cut) {
  const char* entry = table.entry[slot];
  std::size_t length = std::strlen(entry);
  char count = length > COUNT_POSITION ? entry[COUNT_POSITION] : '\0';
  std::string rest;
  if (is_digit(count)) {
    rest = entry + COUNT_POSITION + 1;
  } else if (length > COUNT_POSITION) {
    rest = std::string(" ") + (entry + COUNT_POSITION);
  }
  // An entry may run over lines; each finding stays one line.
  for (char& c : rest) {
    if (static_cast<unsigned char>(c) < ' ') c = ' ';
  }
  char asked = is_digit(count) && count != '0' ? count : '1';
  return std::string("-") + entry[KEY_POSITION] + " " + FILE_SELECTION_MARK + asked + rest +
         (cut ? "..." : ".");
}

// The names reach the command line only as the values of the 'i' and 'o'
// entries, and the 'i' value only from a marked entry.  File selection
// stops at the empty entry that ends the list (END): marking an entry
// after it alone would make it ask nothing.
void check_file_name_entries(const OptionTable& table, const SectionFacts& facts, int end,
                             FileFindings& out) {
  std::string tag = tag_name(facts.letter);
  int input = find_option_slot(table, 'i');
  if (input < 0) {
    out.add(facts.tag_line, FindingKind::NO_INPUT_ENTRY,
            tag + " has no 'i' entry: the input file name never reaches the command line");
  } else if (!is_marked_entry(table, input)) {
    std::string asked = !facts.marked
                            ? "file selection asks \"Specify File: \", but the name typed there"
                            : "file selection does not ask for it, so the input file name";
    std::string fix = input > end ? "remove the empty entry on " +
                                        line_text(facts.entry_line[end]) + " and mark it: \""
                                  : "mark it: \"";
    out.add(facts.entry_line[input], FindingKind::UNMARKED_INPUT_ENTRY,
            "the 'i' entry of " + tag + " is not marked: " + asked +
                " never reaches the command line; " + fix +
                marked_form(table, input, facts.entry_cut[input]) + "\"");
  }
  if (find_option_slot(table, 'o') < 0) {
    out.add(facts.tag_line, FindingKind::NO_OUTPUT_ENTRY,
            tag + " has no 'o' entry: the output file name never reaches the command line");
  }
}

}  // namespace

void check_option_table(const OptionTable& table, const SectionFacts& facts, FileFindings& out) {
  int end = list_end(table, facts.filled);
  check_entries(table, facts, end, out);
  check_file_selection(table, facts, end, out);
  check_file_name_entries(table, facts, end, out);
}

}  // namespace druv
