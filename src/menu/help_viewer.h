// The H command: pages one command's section of the help file.
#ifndef DRUV_MENU_HELP_VIEWER_H_
#define DRUV_MENU_HELP_VIEWER_H_

namespace druv {

constexpr char HELP_FILE_NAME[] = "$druvhlp.txt";
constexpr char DRIVE_HELP_FILE_NAME[] = "druvhelp.txt";
constexpr int HELP_PAGE_LINES = 20;
// The commands whose section the help file may hold.
constexpr char HELP_LETTERS[] = "cehjorst";

// Gives the last key read at its prompts (the drive, or the command to
// explain), lowered as read_command_key gives it.  Touches no shell state.
int show_help();

}  // namespace druv

#endif  // DRUV_MENU_HELP_VIEWER_H_
