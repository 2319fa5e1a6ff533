// The option menu: the tool's options listed, picked by key and given
// their arguments.
#ifndef DRUV_OPTIONS_OPTION_MENU_H_
#define DRUV_OPTIONS_OPTION_MENU_H_

namespace druv {

// Results of option_menu.
constexpr int MENU_NOTHING_TO_LIST = 0;
constexpr int MENU_LEFT = 1;
constexpr int MENU_COMMAND_TYPED = 2;  // no options list file: command_line typed

// ANSWER receives every answer typed (room for 81 characters).
int option_menu(int letter, char* answer);

void show_available_options();

// Asks the arguments of the first option with KEY and stores them in its
// value; ANSWER ends holding the last answer read.  0 when no option has
// that key, else 1.
int enter_option_args(int key, char* answer);

}  // namespace druv

#endif  // DRUV_OPTIONS_OPTION_MENU_H_
