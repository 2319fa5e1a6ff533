// One tool command from the main menu: file selection, the existence test
// and the second menu level.  Each routine says which fields of the shell
// state it reads and writes, through the routines it calls too.
#ifndef DRUV_TOOLS_TOOL_COMMAND_H_
#define DRUV_TOOLS_TOOL_COMMAND_H_

#include "state/shell_state.h"

namespace druv {

// LETTER is one of c, o, j, t and s.  Reads and writes shell.input_name
// and shell.output_name, which c and t empty at the end; writes
// shell.options and shell.command_line.
void tool_command(int letter);

// Leaves in NAME the input file chosen; empty when none was given,
// unchanged when file selection asked nothing.  Writes shell.options: the
// section of LETTER, and the values of the marked entries asked.
void specify_file(int letter, FileName& name);

// True when NAME opens for reading; otherwise reports it and empties it.
bool check_input_exists(FileName& name);

// Makes OUTPUT the name of INPUT with the tool's extension, then the file
// names, the conflict dialog and the execute prompt.  Writes shell.options
// and shell.command_line; reads shell.input_name (execute_command).
void menu_2_level(int letter, const char* input, FileName& output);

}  // namespace druv

#endif  // DRUV_TOOLS_TOOL_COMMAND_H_
