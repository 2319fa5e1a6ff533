#include "options/options_reader.h"

#include "console/bounded_string.h"
#include "console/console_output.h"
#include "menu/shell_state.h"
#include "options/section_search.h"

namespace druv {

namespace {

constexpr int ENTRY_START = '-';
constexpr int ENTRY_END = '.';
constexpr int DESCRIPTION_START = '=';
constexpr int DESCRIPTION_END = '!';
constexpr int SECTION_END = '~';
constexpr int LAST_TEXT_POSITION = OPTION_TEXT_SIZE - 1;

constexpr char NO_OPTIONS_FILE[] =
    "\n=> Options list file not available."
    "\n\tType program name with options."
    "\n\tRefer to manual for details."
    "\n\nEnter: ";
constexpr char NO_SECTION[] = "Invalid option";

// Reads up to END (not stored) or the end of the file into TEXT, keeping the
// first 79 characters; TEXT is null for a text that has no slot to go to.
// True when a stored character was a '-'.
bool read_text(TextStream& in, char* text, int end, bool lower) {
  bool holds_mark = false;
  int length = 0;
  for (int c = in.get(); c != END_OF_TEXT && c != end; c = in.get()) {
    if (text == nullptr || length == LAST_TEXT_POSITION) continue;
    if (lower) c = lower_case(c);
    if (c == FILE_SELECTION_MARK) holds_mark = true;
    text[length++] = static_cast<char>(c);
  }
  if (text != nullptr) text[length] = '\0';
  return holds_mark;
}

int result_at_section_end(int mode, bool marked) {
  if (mode == LOAD_FOR_OPTION_MENU) return OPTIONS_LISTED;
  return marked ? OPTIONS_MAY_BE_MARKED : OPTIONS_UNMARKED;
}

int result_at_file_end(int mode, bool marked) {
  if (mode == LOAD_FOR_OPTION_MENU) return OPTIONS_NOTHING_TO_LIST;
  return marked ? OPTIONS_MAY_BE_MARKED : OPTIONS_UNMARKED;
}

}  // namespace

int load_tool_options(int letter, int mode) {
  OpenStream file(OPTIONS_FILE_NAME);
  if (!file.is_open()) {
    if (mode == LOAD_FOR_OPTION_MENU) console_write(NO_OPTIONS_FILE);
    return OPTIONS_FILE_MISSING;
  }
  TextStream& in = file.text();
  if (!find_section_tag(in, letter)) {
    console_write(NO_SECTION);
    return mode == LOAD_FOR_OPTION_MENU ? OPTIONS_NOTHING_TO_LIST : OPTIONS_UNMARKED;
  }

  OptionTable& table = shell.options;
  int slot = -1;  // no slot is current before the first entry
  bool marked = false;
  for (int c = in.get(); c != END_OF_TEXT; c = in.get()) {
    if (c == SECTION_END) return result_at_section_end(mode, marked);
    if (c == ENTRY_START) {
      // Entries past the 20th are read over and dropped.
      if (slot < OPTION_SLOTS) ++slot;
      char* entry = slot < OPTION_SLOTS ? table.spec[slot] : nullptr;
      if (read_text(in, entry, ENTRY_END, true)) marked = true;
    } else if (c == DESCRIPTION_START) {
      bool has_slot = slot >= 0 && slot < OPTION_SLOTS;
      read_text(in, has_slot ? table.description[slot] : nullptr, DESCRIPTION_END, false);
    }
  }
  return result_at_file_end(mode, marked);
}

}  // namespace druv
