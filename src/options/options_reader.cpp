#include "options/options_reader.h"

#include "base/bounded_string.h"
#include "platform/text_file.h"
#include "text/section_search.h"

namespace druv {

namespace {

constexpr int ENTRY_START = '-';
constexpr int ENTRY_END = '.';
constexpr int DESCRIPTION_START = '=';
constexpr int DESCRIPTION_END = '!';
constexpr int LAST_TEXT_POSITION = OPTION_TEXT_SIZE - 1;

// Appends to TEXT, which holds *LENGTH characters, what fits of RUN within
// the first 79, lowered when LOWER.  True when one of them is a '-'.
bool store_text(char* text, int* length, TextRun run, bool lower) {
  bool holds_mark = false;
  for (std::size_t i = 0; i < run.length && *length < LAST_TEXT_POSITION; ++i) {
    int c = static_cast<unsigned char>(run.text[i]);
    if (lower) c = lower_case(c);
    if (c == FILE_SELECTION_MARK) holds_mark = true;
    text[(*length)++] = static_cast<char>(c);
  }
  return holds_mark;
}

// Reads up to END (not stored) or the end of the file into TEXT, keeping the
// first 79 characters; TEXT is null for a text that has no slot to go to.
// Plain text is read a run at a time, the rest a character at a time, with
// or without an observer.  True when a stored character was a '-'.
bool read_text(TextStream& in, char* text, int end, bool lower, OptionTextRead& read,
               OptionsReadObserver* observer) {
  bool holds_mark = false;
  int length = 0;
  int c;
  for (;;) {
    TextRun run = in.read_run(end);
    char character;
    if (run.length == 0) {
      c = in.get();
      if (c == END_OF_TEXT || c == end) break;
      character = static_cast<char>(c);
      run = {&character, 1};
    }
    read.length += static_cast<int>(run.length);
    if (observer != nullptr) observer->text_characters(run.text, run.length);
    if (text != nullptr && store_text(text, &length, run, lower)) holds_mark = true;
  }
  if (text != nullptr) text[length] = '\0';
  if (observer != nullptr) {
    read.ended = c == end;
    read.end_line = in.line_number();
    read.end_offset = read.ended ? in.offset() - 1 : in.offset();
    read.holds_mark = holds_mark;
    observer->text_read(read);
  }
  return holds_mark;
}

// What is known of a text once its '-' or '=' has been read.
OptionTextRead text_started(OptionTextKind kind, int slot, const TextStream& in) {
  return {kind, slot, in.line_number(), in.offset() - 1, 0, 0, false, 0, false};
}

void tell_section_ended(OptionsReadObserver* observer, bool at_tilde, const TextStream& in) {
  if (observer == nullptr) return;
  observer->section_ended(at_tilde, in.line_number(), at_tilde ? in.offset() - 1 : in.offset());
}

}  // namespace

OptionsRead load_tool_options(OptionTable& table, int letter, OptionsReadObserver* observer) {
  TextFile file(OPTIONS_FILE_NAME, FileRule::REGULAR_ONLY);
  if (!file.is_open()) return {SectionFound::NO_FILE, false};
  TextStream& in = file.text();
  if (!find_section_tag(in, letter, observer)) return {SectionFound::NO_SECTION, false};

  int slot = -1;  // no slot is current before the first entry
  bool marked = false;
  for (int c = in.get(); c != END_OF_TEXT; c = in.get()) {
    if (c == SECTION_END) {
      tell_section_ended(observer, true, in);
      return {SectionFound::TO_TILDE, marked};
    }
    if (c == ENTRY_START) {
      // Entries past the 20th are read over and dropped.
      if (slot < OPTION_SLOTS) ++slot;
      char* entry = slot < OPTION_SLOTS ? table.entry[slot] : nullptr;
      OptionTextRead read = text_started(OptionTextKind::ENTRY, slot, in);
      if (read_text(in, entry, ENTRY_END, true, read, observer)) marked = true;
    } else if (c == DESCRIPTION_START) {
      bool has_slot = slot >= 0 && slot < OPTION_SLOTS;
      OptionTextRead read = text_started(OptionTextKind::DESCRIPTION, slot, in);
      read_text(in, has_slot ? table.description[slot] : nullptr, DESCRIPTION_END, false, read,
                observer);
    }
  }
  tell_section_ended(observer, false, in);
  return {SectionFound::TO_FILE_END, marked};
}

}  // namespace druv
