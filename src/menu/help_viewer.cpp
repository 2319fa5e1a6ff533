#include "menu/help_viewer.h"

#include <cstdio>
#include <cstring>

#include "console/console_input.h"
#include "console/console_output.h"
#include "platform/text_file.h"
#include "text/section_search.h"

namespace druv {

namespace {

bool has_help_section(int key) { return key != '\0' && std::strchr(HELP_LETTERS, key) != nullptr; }

// Opens the help file of the current directory, else the one on the drive
// the user names, whose key goes into *KEY.  False, after the message,
// when neither opens.
bool open_help_file(TextFile& help, char (&word)[LINE_LENGTH + 1], int* key) {
  if (help.open(HELP_FILE_NAME, FileRule::REGULAR_ONLY)) return true;
  console_write("\n=> No help file on disk; specify drive: ");
  *key = read_command_key();
  char drive = static_cast<char>(*key);
  std::snprintf(word, sizeof word, "%s%c:%s", DRIVE_NAME_PREFIX, drive, DRIVE_HELP_FILE_NAME);
  if (help.open(word, FileRule::REGULAR_ONLY)) return true;
  console_printf("\nNo help file on drive %c:", drive);
  return false;
}

// The prompt at every pause, its line end written out: it is written
// thousands of times in a long section.
constexpr char PAUSE_PROMPT[] = "\r\n<CR> to continue, S to stop: ";

// After every 20 newlines: true when the user stops there.
bool stops_at_pause(char (&word)[LINE_LENGTH + 1]) {
  console_write_bytes(PAUSE_PROMPT, sizeof PAUSE_PROMPT - 1);
  read_line(word, LINE_LENGTH, ReadMode::WHOLE_LINE, LineKind::KEY);
  return word[0] == 's' || word[0] == 'S';
}

// Writes the section up to its '~' or the end of the file, pausing after
// every 20 newlines.  Plain text goes out as it stands in the file's block,
// up to a page at a time; lone CRs, the '~' and the first byte of a block
// come one by one.
void page_section(TextStream& in, char (&word)[LINE_LENGTH + 1]) {
  int lines = 0;
  for (;;) {
    lines += console_write_runs(in, SECTION_END, HELP_PAGE_LINES - lines);
    if (lines < HELP_PAGE_LINES) {
      int c = in.get();
      if (c == SECTION_END || c == END_OF_TEXT) return;
      console_put_char(c);
      if (c != '\n' || ++lines < HELP_PAGE_LINES) continue;
    }
    if (stops_at_pause(word)) return;
    lines = 0;
  }
}

}  // namespace

int show_help() {
  char word[LINE_LENGTH + 1];
  TextFile help;
  int key = '\n';
  if (!open_help_file(help, word, &key)) return key;
  console_write("\nHelp on what command: ");
  key = read_command_key();
  if (!has_help_section(key)) return key;
  if (!find_section_tag(help.text(), key)) {
    console_write("No help message for this command");
    return key;
  }
  page_section(help.text(), word);
  return key;
}

}  // namespace druv
