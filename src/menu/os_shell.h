// The R command: operating-system commands typed one per line.
#ifndef DRUV_MENU_OS_SHELL_H_
#define DRUV_MENU_OS_SHELL_H_

namespace druv {

// Runs each typed line until an empty one.  Writes shell.command_line.
void os_command_shell();

}  // namespace druv

#endif  // DRUV_MENU_OS_SHELL_H_
