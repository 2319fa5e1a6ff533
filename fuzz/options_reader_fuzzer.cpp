// Fuzzes the options list reader: any file bytes, any tool letter.  HEAD
// is "LM[v]": L the tool letter (any byte), M any byte (it once chose
// between two ways of reading, which are one now), v to give every value a
// text before the load.  The options list file is the file "$druvopt.txt"
// of the input, if any.
#include <cstring>
#include <string>

#include "console/console_input.h"
#include "fuzz_input.h"
#include "state/shell_state.h"
#include "options/option_menu.h"
#include "state/option_table.h"
#include "options/options_reader.h"
#include "tools/command_line.h"
#include "tools/tool_table.h"

using namespace druv;
using namespace druv_fuzz;

namespace {

// The whole slots are searched: a NUL read from the file is stored like any
// other byte, and the table was all zero before the load.
bool any_slot_holds(const char (&texts)[OPTION_SLOTS][OPTION_TEXT_SIZE], char c) {
  return std::memchr(texts, c, sizeof texts) != nullptr;
}

bool entries_lower_case() {
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (any_slot_holds(shell.options.entry, c)) return false;
  }
  return true;
}

// What a loaded table leads to: the option list and a command line built
// from it, with every option chosen.
void use_table() {
  show_available_options();
  for (int slot = 0; slot < OPTION_SLOTS; ++slot) {
    check(option_argument_count(shell.options, slot) >= 0 &&
              option_argument_count(shell.options, slot) <= 9,
          "count is a digit");
    std::strcpy(shell.options.value[slot], slot % 2 == 0 ? "#" : "a ");
  }
  std::strcpy(shell.command_line, "lgc");
  append_option_args(shell.command_line, shell.options);
  check(shell_strings_terminated(), "command line ends inside its buffer");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input = parse_fuzz_input(data, size);
  if (input.head.size() < 2) return 0;
  int letter = static_cast<unsigned char>(input.head[0]);
  bool preset_values = input.head.find('v', 2) != std::string::npos;

  FakePlatform fake;
  install_files(fake, input);
  install_machine(&fake, &fake);
  clear_shell_state();
  if (preset_values) {
    for (int slot = 0; slot < OPTION_SLOTS; ++slot) std::strcpy(shell.options.value[slot], "kept ");
  }
  OptionTable before = shell.options;
  bool file_present = fake.files.count(OPTIONS_FILE_NAME) != 0;

  OptionsRead read = load_tool_options(shell.options, letter);

  check(fake.input_consumed() == 0, "the reader never reads the console");
  check(fake.open_files == 0, "the file is closed");
  check(fake.output.empty(), "the reader writes nothing");
  check(shell_strings_terminated(), "every text ends inside its slot");
  check(std::memcmp(before.value, shell.options.value, sizeof before.value) == 0,
        "the values are never touched");
  check(
      !any_slot_holds(shell.options.entry, '.') && !any_slot_holds(shell.options.description, '!'),
      "end marks are not stored");
  check(entries_lower_case(), "entries are stored in lower case");

  if (!file_present) {
    check(read.found == SectionFound::NO_FILE && !read.marked, "a missing file is told");
    check(std::memcmp(&before, &shell.options, sizeof before) == 0,
          "a missing file changes nothing");
  } else if (read.found == SectionFound::NO_SECTION) {
    check(!read.marked, "no section marks nothing");
    check(std::memcmp(&before, &shell.options, sizeof before) == 0, "no section changes nothing");
  } else {
    check(read.found == SectionFound::TO_TILDE || read.found == SectionFound::TO_FILE_END,
          "a found section ends at its '~' or the end of the file");
    check(read.marked == any_slot_holds(shell.options.entry, '-'),
          "marked exactly when a stored entry holds a '-'");
  }

  use_table();
  install_machine(nullptr, nullptr);
  return 0;
}
