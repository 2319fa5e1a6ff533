/*
 * Takes a chosen tool from its file names to its run: the names are shown, an output file that
 * already exists is settled with the user, and a prompt loops until the command is run, cancelled
 * or refused. The output name lives both in the caller's OUTPUT and in the `o` entry of
 * shell.options, and the entry wins on the screen. A name typed at the conflict menu is therefore
 * written to both.
 */
#include "tools/second_level.h"

#include <cstring>

#include "base/bounded_string.h"
#include "console/console_input.h"
#include "console/console_output.h"
#include "console/program_runner.h"
#include "console/screen.h"
#include "state/shell_state.h"
#include "options/option_menu.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "tools/command_line.h"
#include "tools/tool_table.h"

namespace druv {

namespace {

constexpr char NO_INPUT_FILE[] = "<No input file specified>\n";
constexpr char NO_OUTPUT_FILE[] = "<No output file specified>\n";

// A file name line: the name, or PLACEHOLDER when it is empty.
void show_name(const char* name, const char* placeholder) {
  if (name[0] == '\0') {
    console_write(placeholder);
  } else {
    console_printf("%s\n", name);
  }
}

void show_conflict_menu(const char* output) {
  console_printf("File [%s] already exists\n\n", output);
  console_write("Type N to specify a new file\n");
  console_printf("     D to delete [%s]\n", output);
  console_write("     <CR> to cancel the command\n\n");
  console_write("Enter: ");
}

// Readable or not: a file that cannot be read would otherwise be written
// over unasked.
bool output_file_exists(const char* output) { return file_system().file_exists(output); }

}  // namespace

// A table without an `o` entry counts as success, as there is no second copy to keep in step;
// false means that the copy into the entry failed.
bool set_output_entry(OptionTable& table, const char* name) {
  int slot = find_option_slot(table, 'o');
  return slot < 0 || copy_string(table.value[slot], name);
}

void show_filenames(int letter, const char* input, const char* output) {
  clear_screen();
  console_write("\nInput File: ");
  int input_slot = find_option_slot(shell.options, 'i');
  // An `i` entry hides INPUT even when its value is empty; the placeholder then shows. INPUT
  // itself is printed without one.
  if (input_slot >= 0) {
    show_name(shell.options.value[input_slot], NO_INPUT_FILE);
  } else {
    console_printf("%s\n", input);
  }
  const ToolEntry* tool = find_tool(letter);
  if (tool == nullptr) {
    console_write("Program Error in SHOW FILENAMES");
    // The code below uses tool without another test, so it relies on end_program not returning.
    end_program(1);
  }
  console_write(tool->display_name);
  console_write(" Output Destination: ");
  int output_slot = find_option_slot(shell.options, 'o');
  show_name(output_slot >= 0 ? shell.options.value[output_slot] : output, NO_OUTPUT_FILE);
}

bool check_output_conflict(int letter, const char* input, FileName& output) {
  // Each pass tests the current name afresh, so a newly typed name that also exists brings the
  // menu back, as does a key that is not on the menu.
  for (;;) {
    // No name means no run, which is also the way out after N with an empty answer.
    if (output[0] == '\0') return false;
    if (!output_file_exists(output)) return true;
    show_conflict_menu(output);
    int key = read_command_key();
    if (key == 'n') {
      output[0] = '\0';
      console_write("Specify new destination filename: ");
      read_line(output, LINE_LENGTH, ReadMode::WORD);
      // OUTPUT has room for 80 characters but an option value for only 79, so a name can fit the
      // one and not the other. The command is then given up.
      if (!set_output_entry(shell.options, output)) {
        console_write(OUTPUT_NAME_TOO_LONG);
        return false;
      }
      show_filenames(letter, input, output);
    } else if (key == 'd') {
      // Deleting the run's own input would lose it before the tool runs.
      if (is_input_file(input, output)) {
        console_printf("\n=> [%s] is the input file; not deleted\n", output);
        // The name is unchanged and still exists, so the menu returns and N or a cancel remains
        // possible.
        continue;
      }
      if (!file_system().delete_file(output)) {
        console_printf("Could not delete [%s]", output);
        return false;
      }
      show_filenames(letter, input, output);
      return true;
    } else if (key == '\n') {
      return false;
    }
  }
}

void show_execute_menu() {
  console_write("\n\nType O <CR> to set options");
  console_write("\n     X <CR> to cancel the command");
  console_write("\n     <CR> to execute the command");
  console_write("\n\nEnter: ");
}

void execute_prompt(int letter, const char* input, FileName& output) {
  show_execute_menu();
  for (;;) {
    int key = read_command_key();
    if (key == 'x') return;
    if (key == '\n') {
      execute_command(letter);
      return;
    }
    if (key == 'o') {
      MenuResult menu = option_menu(letter, output);
      // A typed command is run straight from shell.command_line; execute_command would clear that
      // line and build it again from the options.
      if (menu == MenuResult::COMMAND_TYPED) run_tool_line(shell.command_line);
      if (menu == MenuResult::COMMAND_TYPED || menu == MenuResult::COMMAND_REFUSED) return;
      // After any other menu result the names are drawn again from the table before the prompt
      // goes on.
      show_filenames(letter, input, output);
      show_execute_menu();
    } else {
      console_write("\nType one of the above options: ");
    }
  }
}

}  // namespace druv
