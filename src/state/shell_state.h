// The one global record that every part of DRUV works on, as the design
// has it.  The header of each routine that reaches it says which fields the
// routine reads and writes; a helper that is no routine of the design is
// handed the table it touches instead.
#ifndef DRUV_STATE_SHELL_STATE_H_
#define DRUV_STATE_SHELL_STATE_H_

#include "console/console_input.h"
#include "state/option_table.h"

namespace druv {

constexpr int COMMAND_LINE_SIZE = 256;
constexpr int FILE_NAME_SIZE = LINE_LENGTH + 1;

// A file name or a typed answer: 80 characters and the terminator.
using FileName = char[FILE_NAME_SIZE];

struct ShellState {
  char command_key;
  char command_line[COMMAND_LINE_SIZE];
  FileName input_name;
  FileName output_name;
  OptionTable options;
};

extern ShellState shell;

// Empties the names, the command line and every option slot.
void reset_shell_state();

}  // namespace druv

#endif  // DRUV_STATE_SHELL_STATE_H_
