#include "tools/command_line.h"

#include <cstring>

#include "base/bounded_string.h"
#include "console/console_output.h"
#include "console/program_runner.h"
#include "console/screen.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "tools/tool_table.h"

namespace druv {

namespace {

constexpr char NO_ARGUMENTS_VALUE[] = " ";

// The `o` value of TABLE without the blank after its answer; empty when
// there is no `o` entry.
void output_entry_name(const OptionTable& table, FileName& name) {
  int slot = find_option_slot(table, 'o');
  copy_string(name, slot < 0 ? "" : table.value[slot]);
  std::size_t length = std::strlen(name);
  if (length > 0 && name[length - 1] == ' ') name[length - 1] = '\0';
}

}  // namespace

bool is_input_file(const char* input, const char* name) {
  return std::strcmp(input, name) == 0 || file_system().same_file(input, name);
}

void append_switch(char (&line)[COMMAND_LINE_SIZE], int letter, const char* value) {
  char flag[] = " -? ";
  flag[2] = static_cast<char>(letter);
  append_all(line, {flag, value});
}

void append_option_args(char (&line)[COMMAND_LINE_SIZE], const OptionTable& table) {
  for (int slot = 0; slot < OPTION_SLOTS && table.entry[slot][0] != '\0'; ++slot) {
    const char* value = table.value[slot];
    int key = option_key(table, slot);
    // A '0' where a plain entry or a marked one keeps its count: a chosen
    // option without arguments still goes on the line as its switch alone.
    bool zero_count = option_entry_char(table, slot, COUNT_POSITION) == '0' ||
                      option_entry_char(table, slot, MARKED_COUNT_POSITION) == '0';
    if (value[0] != '\0' && value[0] != CHOSEN_WITHOUT_ARGUMENTS[0]) {
      append_switch(line, key, value);
    } else if (value[0] == CHOSEN_WITHOUT_ARGUMENTS[0] && zero_count) {
      append_switch(line, key, NO_ARGUMENTS_VALUE);
    }
  }
}

void run_tool_line(const char* line) {
  RunResult run = echo_and_run(line);
  report_not_run(run);
  report_failure(run);
}

void execute_command(int letter) {
  clear_screen();
  shell.command_line[0] = '\0';
  const ToolEntry* tool = find_tool(letter);
  if (tool == nullptr) {
    console_write("\nProgram Error in EXECUTE COMMAND Call");
    end_program(1);
  }
  copy_string(shell.command_line, tool->program);
  console_write(tool->banner);
  // An output name typed in the option menu is not tested for a conflict;
  // still, the tool must not write over its own input.
  FileName output;
  output_entry_name(shell.options, output);
  if (output[0] != '\0' && is_input_file(shell.input_name, output)) {
    console_printf("\n=> Command not run: the output file [%s] is the input file\n", output);
    return;
  }
  append_option_args(shell.command_line, shell.options);
  run_tool_line(shell.command_line);
}

}  // namespace druv
