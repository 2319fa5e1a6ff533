/*
 * Takes a tool letter from file selection to the execute prompt. The load of the letter's section
 * comes first, since it fills the option table that the later steps change and show. An input name
 * left empty by one step is the signal that ends the run before the next. Names left in the shell
 * state serve a later run whose file selection asks nothing.
 */
#include "tools/tool_command.h"

#include "console/console_input.h"
#include "console/console_output.h"
#include "state/shell_state.h"
#include "options/option_menu.h"
#include "options/options_reader.h"
#include "platform/platform.h"
#include "platform/text_file.h"
#include "tools/second_level.h"
#include "tools/tool_table.h"

namespace druv {

namespace {
// After these tools the names of the run are forgotten; the others keep them.
bool forgets_names(int letter) { return letter == 'c' || letter == 't'; }
}  // namespace

void tool_command(int letter) {
  specify_file(letter, shell.input_name);
  if (shell.input_name[0] == '\0') return;
  if (!check_input_exists(shell.input_name)) return;
  menu_2_level(letter, shell.input_name, shell.output_name);
  if (forgets_names(letter)) {
    shell.input_name[0] = '\0';
    shell.output_name[0] = '\0';
  }
}

void specify_file(int letter, FileName& name) {
  clear_option_table(shell.options);
  // The marked entries are asked whether or not the section ends with its '~'.
  OptionsRead read = load_tool_options(shell.options, letter);
  if (read.found == SectionFound::NO_SECTION) console_write(NO_SECTION_MESSAGE);
  if (read.marked) {
    // The loop stops at the first empty slot, so a marked entry behind an empty one is not asked.
    for (int slot = 0; slot < OPTION_SLOTS && shell.options.entry[slot][0] != '\0'; ++slot) {
      int key = option_key(shell.options, slot);
      if (is_marked_entry(shell.options, slot)) enter_option_args(key, name);
    }
    // Even when the loop asked nothing the plain prompt is skipped, and NAME then still holds what
    // it held before.
    return;
  }
  console_write("\nSpecify File: ");
  read_line(name, LINE_LENGTH, ReadMode::WORD);
}

bool check_input_exists(FileName& name) {
  if (name[0] == '\0') return false;
  TextFile file(name, FileRule::NOT_A_DIRECTORY);
  if (!file.is_open()) {
    console_printf("\n[%s] does not exist", name);
    name[0] = '\0';
    return false;
  }
  return true;
}

void menu_2_level(int letter, const char* input, FileName& output) {
  const ToolEntry* tool = find_tool(letter);
  if (tool == nullptr) {
    console_write("MENU_2_LEVEL Error");
    end_program(1);
  }
  // For c, "design.pld" gives "design.int". The || stops at a name that does not fit, so the `o`
  // entry is not written then.
  if (!make_output_name(output, input, tool->extension) ||
      !set_output_entry(shell.options, output)) {
    console_write(OUTPUT_NAME_TOO_LONG);
    return;
  }
  show_filenames(letter, input, output);
  if (!check_output_conflict(letter, input, output)) return;
  execute_prompt(letter, input, output);
}

}  // namespace druv
