#include "tools/command_line.h"

#include <cstring>
#include <initializer_list>

#include "base/bounded_string.h"
#include "console/console_output.h"
#include "console/program_runner.h"
#include "console/screen.h"
#include "platform/file_system.h"
#include "platform/interpreter_syntax.h"
#include "platform/platform.h"
#include "tools/tool_table.h"

namespace druv {

namespace {

constexpr char NO_ARGUMENTS_VALUE[] = " ";
constexpr char NAME_REFUSED[] =
    "\n=> Command not run: the file name [%s] holds a character the command interpreter "
    "would not take as a name\n";

// The value of TABLE's KEY entry without the blank after its answer, or
// OTHERWISE when there is no such entry.
void entry_name(const OptionTable& table, int key, const char* otherwise, FileName& name) {
  int slot = find_option_slot(table, key);
  copy_string(name, slot < 0 ? otherwise : table.value[slot]);
  std::size_t length = std::strlen(name);
  if (length > 0 && name[length - 1] == ' ') name[length - 1] = '\0';
}

// The `o` value of TABLE; empty when there is no `o` entry.
void output_entry_name(const OptionTable& table, FileName& name) {
  entry_name(table, 'o', "", name);
}

// The run's input or output file name, as the names screen shows them
// (TABLE's `i` and `o` values, else INPUT_NAME and OUTPUT_NAME), that the
// command interpreter would take for more than a name; null when neither
// is such.  The line goes to it as it stands.
const char* name_the_interpreter_misreads(const OptionTable& table, const char* input_name,
                                          const char* output_name, FileName& input,
                                          FileName& output) {
  entry_name(table, 'i', input_name, input);
  entry_name(table, 'o', output_name, output);
  for (const char* name : {static_cast<const char*>(input), static_cast<const char*>(output)}) {
    if (holds_interpreter_syntax(name, std::strlen(name))) return name;
  }
  return nullptr;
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
  FileName input_shown;
  FileName output_shown;
  if (const char* name = name_the_interpreter_misreads(
          shell.options, shell.input_name, shell.output_name, input_shown, output_shown)) {
    console_printf(NAME_REFUSED, name);
    return;
  }
  append_option_args(shell.command_line, shell.options);
  run_tool_line(shell.command_line);
}

}  // namespace druv
