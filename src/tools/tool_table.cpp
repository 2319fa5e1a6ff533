#include "tools/tool_table.h"

#include <cstring>

#include "base/bounded_string.h"
#include "console/console_output.h"
#include "console/program_runner.h"
#include "console/screen.h"

namespace druv {

namespace {

constexpr char EXTENSION_DOT[] = ".";
constexpr char NO_ARGUMENTS_VALUE[] = " ";

// The `o` value without the blank after its answer; empty when there is
// no `o` entry.
void output_entry_name(FileName& name) {
  int slot = find_option_slot(shell.options, 'o');
  copy_string(name, slot < 0 ? "" : shell.options.value[slot]);
  std::size_t length = std::strlen(name);
  if (length > 0 && name[length - 1] == ' ') name[length - 1] = '\0';
}

}  // namespace

const ToolEntry* find_tool(int letter) {
  for (const ToolEntry& tool : TOOLS) {
    if (tool.letter == letter) return &tool;
  }
  return nullptr;
}

std::int16_t find_char(const char* text, int c) {
  const char* found = c == '\0' ? nullptr : std::strchr(text, c);
  return found ? static_cast<std::int16_t>(found - text + 1) : -1;
}

bool make_output_name(FileName& destination, const char* source, const char* extension) {
  FileName name = "";
  std::int16_t dot = find_char(source, '.');
  bool fits = copy_string(name, source);
  if (fits && dot < 0) fits = append_string(name, EXTENSION_DOT);
  if (fits && dot > 0) name[dot] = '\0';
  if (fits) fits = append_string(name, extension);
  copy_string(destination, fits ? name : "");
  return fits;
}

bool is_input_file(const char* input, const char* name) {
  return std::strcmp(input, name) == 0 || platform().same_file(input, name);
}

void append_switch(char (&line)[COMMAND_LINE_SIZE], int letter, const char* value) {
  char flag[] = " -? ";
  flag[2] = static_cast<char>(letter);
  append_all(line, {flag, value});
}

void append_option_args(char (&line)[COMMAND_LINE_SIZE]) {
  const OptionTable& table = shell.options;
  for (int slot = 0; slot < OPTION_SLOTS && table.spec[slot][0] != '\0'; ++slot) {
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
  RunOutcome outcome;
  std::int16_t result = echo_and_run(line, &outcome);
  report_not_run(result, outcome);
  report_failure(result, outcome);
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
  output_entry_name(output);
  if (output[0] != '\0' && is_input_file(shell.input_name, output)) {
    console_printf("\n=> Command not run: the output file [%s] is the input file\n", output);
    return;
  }
  append_option_args(shell.command_line);
  run_tool_line(shell.command_line);
}

}  // namespace druv
