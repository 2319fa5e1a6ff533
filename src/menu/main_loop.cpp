#include "menu/main_loop.h"

#include "console/console_input.h"
#include "console/console_output.h"
#include "console/screen.h"
#include "menu/help_viewer.h"
#include "menu/os_shell.h"
#include "platform/platform.h"
#include "state/shell_state.h"
#include "tools/tool_command.h"
#include "tools/tool_table.h"

namespace druv {

namespace {

constexpr const char* MAIN_MENU[] = {
    "DRUV V2.2 1987\t\t\tMain Menu\t\tRelease A.01\n\n",
    "Operations : C : Logic Compiler      ",
    "System Operations : R : Run OS Commands\n",
    "             O : Optimizer           ",
    "                    E : Exit to OS\n",
    "             J : JEDEC Output/List Equations",
    "             H : Help\n",
    "             T : Test Vector Generator\n",
    "             S : Simulator\n\n",
};

// Runs the command of KEY; the key it ends on: KEY, or for H the last key
// the help viewer read.
int dispatch(int key) {
  if (key == '\n') return key;
  if (key == 'e') end_program(0);
  if (key == 'h') {
    return show_help();
  } else if (key == 'r') {
    os_command_shell();
  } else if (find_tool(key) != nullptr) {
    tool_command(key);
  } else {
    console_printf("\n=> Unknown command [%c]", key);
  }
  return key;
}

}  // namespace

void show_main_menu() {
  clear_screen();
  for (const char* text : MAIN_MENU) console_write(text);
}

void run_main_loop() {
  reset_shell_state();
  shell.command_key = ' ';
  for (;;) {
    if (shell.command_key != '\n') show_main_menu();
    console_write("Enter Command: ");
    int key = read_command_key();
    // The key held afterwards is the help viewer's last one after H: help
    // on R waits too, so that it can be read before the menu comes back.
    shell.command_key = static_cast<char>(dispatch(key));
    bool waits = shell.command_key != '\n' && (key == 'h' || shell.command_key != 'r');
    if (waits) wait_for_return();
  }
}

}  // namespace druv
