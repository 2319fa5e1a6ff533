// The main menu and its command loop.
#ifndef DRUV_MENU_MAIN_LOOP_H_
#define DRUV_MENU_MAIN_LOOP_H_

namespace druv {

void show_main_menu();

// Runs the command loop until E or the end of input ends the program.
[[noreturn]] void run_main_loop();

}  // namespace druv

#endif  // DRUV_MENU_MAIN_LOOP_H_
