// The option menu: the tool's options listed, picked by key and given
// their arguments.  Each routine says which fields of the shell state it
// reads and writes.
#ifndef DRUV_OPTIONS_OPTION_MENU_H_
#define DRUV_OPTIONS_OPTION_MENU_H_

#include "state/shell_state.h"

namespace druv {

// Results of option_menu, the design's small integers.
enum class MenuResult : int {
  NOTHING_TO_LIST = 0,
  LEFT = 1,
  COMMAND_TYPED = 2,    // no options list file: command_line typed
  COMMAND_REFUSED = 3,  // the same, but the line may not run: said why
};

// ANSWER receives every answer typed (room for 81 characters); the
// execute prompt hands it the run's output name.  Writes shell.options (the
// section of LETTER and the values chosen) and, with no options list file,
// shell.command_line (the line typed instead).
MenuResult option_menu(int letter, FileName& answer);

// Lists the entries of shell.options.
void show_available_options();

// Asks the arguments of the first option with KEY and stores them in its
// value; ANSWER ends holding the last answer read.  False when no option
// has that key.  Reads shell.options; writes the value of KEY's slot.
bool enter_option_args(int key, FileName& answer);

}  // namespace druv

#endif  // DRUV_OPTIONS_OPTION_MENU_H_
