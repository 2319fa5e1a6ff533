// The main menu and its command loop.
#ifndef DRUV_MENU_MAIN_LOOP_H_
#define DRUV_MENU_MAIN_LOOP_H_

namespace druv {

void show_main_menu();

// Runs the command loop until E or the end of input ends the program.
// Empties the shell state first; writes shell.command_key, and the rest of
// the shell state through the commands.
[[noreturn]] void run_main_loop();

}  // namespace druv

#endif  // DRUV_MENU_MAIN_LOOP_H_
