// The screens of a tool run's second menu level: the file names, the
// output conflict dialog and the execute prompt.  Each routine says which
// fields of the shell state it reads and writes, through the routines it
// calls too.
#ifndef DRUV_TOOLS_SECOND_LEVEL_H_
#define DRUV_TOOLS_SECOND_LEVEL_H_

#include "state/shell_state.h"

namespace druv {

// Written when an output name does not fit its buffer or the `o` value;
// the run then ends and no file is touched.
constexpr char OUTPUT_NAME_TOO_LONG[] = "\nOutput file name too long";

// Stores NAME as the value of the `o` entry of TABLE, when there is one.
// False when the name does not fit there; the value is then left as it was.
bool set_output_entry(OptionTable& table, const char* name);

// Shows INPUT and OUTPUT, or the values of the `i` and `o` entries where
// they are.  Reads shell.options.
void show_filenames(int letter, const char* input, const char* output);

// True when the run may go on to the execute prompt, false when it ends
// here.  OUTPUT is the name a new one typed at N goes to.  Writes the `o`
// value of shell.options.
bool check_output_conflict(int letter, const char* input, FileName& output);

void show_execute_menu();

// O runs the option menu, which writes every answer typed into OUTPUT, the
// run's output name, as the design has it, and <CR> runs the tool.  Writes
// shell.options (the option menu) and shell.command_line; reads
// shell.input_name (execute_command).
void execute_prompt(int letter, const char* input, FileName& output);

}  // namespace druv

#endif  // DRUV_TOOLS_SECOND_LEVEL_H_
