#include "menu/help_viewer.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "console/console_input.h"
#include "console/console_output.h"
#include "menu/shell_state.h"
#include "options/section_search.h"

namespace druv {

namespace {

constexpr char SECTION_END = '~';
constexpr char HELP_LETTERS[] = "cehjorst";

// The help file; closed when it goes out of scope.
struct HelpFile {
  explicit HelpFile(const char* name) : file(platform().open_for_reading(name)), text(file.get()) {}
  std::unique_ptr<InputFile> file;
  TextStream text;
};

bool has_help_section(int key) {
  return key != '\0' && std::strchr(HELP_LETTERS, key) != nullptr;
}

// Opens the help file of the current directory, else the one on the drive
// the user names.  Null, after the message, when neither opens.
std::unique_ptr<HelpFile> open_help_file(char (&word)[LINE_LENGTH + 1]) {
  auto help = std::make_unique<HelpFile>(HELP_FILE_NAME);
  if (help->file) return help;
  console_write("\n=> No help file on disk; specify drive: ");
  shell.command_key = static_cast<char>(read_command_key());
  std::snprintf(word, sizeof word, "%c:%s", shell.command_key, DRIVE_HELP_FILE_NAME);
  help = std::make_unique<HelpFile>(word);
  if (help->file) return help;
  console_printf("\nNo help file on drive %c:", shell.command_key);
  return nullptr;
}

// Writes the section up to its '~' or the end of the file, pausing after
// every 20 newlines.
void page_section(TextStream& in, char (&word)[LINE_LENGTH + 1]) {
  int lines = 0;
  for (;;) {
    // Plain text goes out a block at a time; line ends and the '~' one by one.
    const char* run;
    std::size_t length = in.take_run(SECTION_END, &run);
    if (length > 0) {
      console_write_bytes(run, length);
      continue;
    }
    int c = in.get();
    if (c == '\n') ++lines;
    if (c == SECTION_END || c == END_OF_TEXT) return;
    console_put_char(c);
    if (lines == HELP_PAGE_LINES) {
      console_write("\n<CR> to continue, S to stop: ");
      read_line(word, LINE_LENGTH, 1);
      if (word[0] == 's' || word[0] == 'S') return;
      lines = 0;
    }
  }
}

}  // namespace

void show_help() {
  char word[LINE_LENGTH + 1];
  std::unique_ptr<HelpFile> help = open_help_file(word);
  if (!help) return;
  console_write("\nHelp on what command: ");
  shell.command_key = static_cast<char>(read_command_key());
  int key = static_cast<unsigned char>(shell.command_key);
  if (!has_help_section(key)) return;
  if (!find_section_tag(help->text, key)) {
    console_write("No help message for this command");
    return;
  }
  page_section(help->text, word);
}

}  // namespace druv
