/*
 * Runs a tool's option menu: its section is loaded into the shared option table, the entries are
 * listed, and keys are taken until a bare newline. Each key leads to the argument prompts, which
 * rebuild that slot's value in the table. Loading comes first, since both the listing and the key
 * lookup read what it stored. A section that cannot be listed ends the menu before the key loop.
 */
#include "options/option_menu.h"

#include <cstring>

#include "base/bounded_string.h"
#include "console/console_input.h"
#include "console/console_output.h"
#include "console/program_runner.h"
#include "console/screen.h"
#include "state/shell_state.h"
#include "options/options_reader.h"

namespace druv {

namespace {

constexpr char ARGUMENTS_TOO_LONG[] = "\nArguments too long for option [%c]\n";

// The entry text from position 2 on, without any '-'.
void form_list_text(const char* entry, char (&list_text)[OPTION_TEXT_SIZE]) {
  std::size_t entry_length = std::strlen(entry);
  int length = 0;
  // An entry "xy-1abc" gives "1abc"; one of two characters or fewer gives an empty text.
  for (std::size_t i = COUNT_POSITION; i < entry_length; ++i) {
    if (entry[i] != FILE_SELECTION_MARK) list_text[length++] = entry[i];
  }
  list_text[length] = '\0';
}

// Appends ANSWER and its blank to VALUE, or nothing when they do not fit whole.
bool append_answer(char (&value)[OPTION_TEXT_SIZE], const char* answer) {
  return append_all(value, {answer, " "});
}

}  // namespace

MenuResult option_menu(int letter, FileName& answer) {
  // Only a section read up to its '~' is listed.
  switch (load_tool_options(shell.options, letter).found) {
    case SectionFound::NO_FILE: {
      console_write(NO_OPTIONS_FILE_MESSAGE);
      LineRead read = read_line(shell.command_line, LINE_LENGTH, ReadMode::WHOLE_LINE);
      return line_may_run(read) ? MenuResult::COMMAND_TYPED : MenuResult::COMMAND_REFUSED;
    }
    case SectionFound::NO_SECTION:
      console_write(NO_SECTION_MESSAGE);
      return MenuResult::NOTHING_TO_LIST;
    case SectionFound::TO_FILE_END: return MenuResult::NOTHING_TO_LIST;
    case SectionFound::TO_TILDE: break;
  }
  show_available_options();
  console_write("\n\n");
  for (;;) {
    console_write("Enter: ");
    int key = read_command_key();
    if (key == '\n') return MenuResult::LEFT;
    if (!enter_option_args(key, answer)) console_printf("\nInvalid option [%c]\n", key);
  }
}

void show_available_options() {
  clear_screen();
  console_write("\nAvailable Options\n");
  // The first empty entry ends the list, so the slots in use must lie together from slot 0.
  for (int slot = 0; slot < OPTION_SLOTS && shell.options.entry[slot][0] != '\0'; ++slot) {
    const char* entry = shell.options.entry[slot];
    char list_text[OPTION_TEXT_SIZE];
    form_list_text(entry, list_text);
    console_printf("\n  [%c]   ", entry[KEY_POSITION]);
    console_printf("%s", list_text);
  }
  console_write("\n  <CR> to return to previous menu");
}

bool enter_option_args(int key, FileName& answer) {
  int slot = find_option_slot(shell.options, key);
  if (slot < 0) return false;
  char(&value)[OPTION_TEXT_SIZE] = shell.options.value[slot];
  // Choosing an option again starts its value afresh instead of adding to the old one. With two
  // arguments, the answers "a" and "b" leave "a b " here and "b" in the caller's answer.
  value[0] = '\0';
  int count = option_argument_count(shell.options, slot);
  if (count == 0) {
    copy_string(value, CHOSEN_WITHOUT_ARGUMENTS);
  } else {
    console_printf("\n%s\n\n", shell.options.description[slot]);
  }
  for (int k = 1; k <= count; ++k) {
    console_printf("Enter [arg %d]: ", k);
    FileName typed;
    read_line(typed, LINE_LENGTH, ReadMode::WORD);
    // Copied before the test for an empty answer, so that the caller sees the empty one too and
    // not the answer before it.
    copy_string(answer, typed);
    // An empty answer at any argument drops those already gathered. The result is still true,
    // because the key itself was valid.
    if (typed[0] == '\0') {
      value[0] = '\0';
      return true;
    }
    if (!append_answer(value, typed)) {
      // Never a value cut short: the option is left unchosen, as after an
      // empty answer.
      value[0] = '\0';
      answer[0] = '\0';
      console_printf(ARGUMENTS_TOO_LONG, key);
      return true;
    }
  }
  return true;
}

}  // namespace druv
