// A tool's command line: built from the tool table and the chosen options,
// shown and run through the command interpreter.  Only execute_command
// works on the shell state; the rest take what they work on.
#ifndef DRUV_TOOLS_COMMAND_LINE_H_
#define DRUV_TOOLS_COMMAND_LINE_H_

#include "state/shell_state.h"

namespace druv {

// True when NAME is the file INPUT, by the same name or another name of
// the file (a hard link, say): a tool writing NAME would lose its input.
bool is_input_file(const char* input, const char* name);

// Appends " -LETTER VALUE" to LINE when it fits whole, else nothing.
void append_switch(char (&line)[COMMAND_LINE_SIZE], int letter, const char* value);

// Appends the switches of the options chosen in TABLE, in table order.
void append_option_args(char (&line)[COMMAND_LINE_SIZE], const OptionTable& table);

// Runs LINE as a tool's command line: shows it, runs it and says when it
// was not run or the tool failed.
void run_tool_line(const char* line);

// Clears the screen, writes the tool's banner and runs its command line,
// unless the `o` value names the run's input file, or the input or output
// name holds a character the command interpreter would take for more than
// a name: then says so instead.  Writes shell.command_line; reads
// shell.options, shell.input_name and shell.output_name.
void execute_command(int letter);

}  // namespace druv

#endif  // DRUV_TOOLS_COMMAND_LINE_H_
