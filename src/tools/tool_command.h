// One tool command from the main menu: file selection, the existence test
// and the second menu level.
#ifndef DRUV_TOOLS_TOOL_COMMAND_H_
#define DRUV_TOOLS_TOOL_COMMAND_H_

#include "state/shell_state.h"

namespace druv {

// LETTER is one of c, o, j, t and s.
void tool_command(int letter);

// Leaves in NAME the input file chosen; empty when none was given,
// unchanged when file selection asked nothing.
void specify_file(int letter, FileName& name);

// True when NAME opens for reading; otherwise reports it and empties it.
bool check_input_exists(FileName& name);

void menu_2_level(int letter, const char* input, FileName& output);

}  // namespace druv

#endif  // DRUV_TOOLS_TOOL_COMMAND_H_
