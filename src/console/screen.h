// Screen control through the BIOS video functions of page 0.
#ifndef DRUV_CONSOLE_SCREEN_H_
#define DRUV_CONSOLE_SCREEN_H_

#include "platform/platform.h"

namespace druv {

// Blanks the whole 80 x 25 page and puts the cursor in the top-left corner.
void clear_screen();

void set_cursor(int column, int row);
CursorPosition read_cursor();
// COUNT blanks from the cursor on, then the cursor to COLUMN and ROW.
void write_blanks(int column, int row, unsigned count);
// Blanks from the cursor to the end of the page; the cursor stays.
void erase_to_end_of_screen();

}  // namespace druv

#endif  // DRUV_CONSOLE_SCREEN_H_
