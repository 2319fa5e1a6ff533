// Every control sequence DRUV writes to a terminal, each named once: the
// video stand-in's, the line editor's drawing, its question and the
// bracketed-paste mode.  Those with a %d or %u are formats for snprintf.
#ifndef DRUV_PLATFORM_TERMINAL_SEQUENCES_H_
#define DRUV_PLATFORM_TERMINAL_SEQUENCES_H_

namespace druv {

// Erasing: from the cursor to the end of the screen, to the end of its
// row, and the whole row.
constexpr char ERASE_BELOW[] = "\x1b[J";
constexpr char ERASE_RIGHT[] = "\x1b[K";
constexpr char ERASE_ROW[] = "\x1b[2K";

// Moving the cursor: up, down and right by a count; to a row and column
// counted from 1; to the window's top left corner; to the start of its
// row, and to the start of the next.
constexpr char CURSOR_UP[] = "\x1b[%dA";
constexpr char CURSOR_DOWN[] = "\x1b[%dB";
constexpr char CURSOR_RIGHT[] = "\x1b[%dC";
constexpr char CURSOR_TO[] = "\x1b[%d;%dH";
constexpr char WINDOW_TOP[] = "\x1b[H";
constexpr char LINE_START[] = "\r";
constexpr char NEXT_ROW[] = "\r\n";
// Down a row; at the last the window scrolls up, so that the row is there.
constexpr char LINE_FEED[] = "\n";

constexpr char BELL[] = "\a";

// Where is the cursor?  Answered with ESC [ ROW ; COLUMN R.
constexpr char ASK_CURSOR[] = "\x1b[6n";

// Bracketed paste on and off: while it is on, the terminal sends a paste
// between ESC [ 200 ~ and ESC [ 201 ~.
constexpr char PASTE_ON[] = "\x1b[?2004h";
constexpr char PASTE_OFF[] = "\x1b[?2004l";

}  // namespace druv

#endif  // DRUV_PLATFORM_TERMINAL_SEQUENCES_H_
