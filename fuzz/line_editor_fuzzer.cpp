// Fuzzes the whole line editor through the scripted terminal: any bytes,
// silences, answers, signals and resizes (see terminal_script) at a
// window whose columns and rows the first two bytes give; the third picks
// UTF-8 (bit 0) and whether each prompt follows a program's output (bit 1).
// Lines are read until the input ends.  Each line given ends with its line
// end within its room and leaves the cursor at the start of the row below
// it, the terminal is given back after each in the mode it was found, the
// screen knows every sequence written, and the lines above the first
// prompt stay as they were: the editor draws in its own rows only.  The
// script types no cursor place (its R is taken out): one typed while an
// answer is owed is believed, as the terminal's would be.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/line_editor.h"
#include "fuzz_input.h"

using namespace druv;
using namespace druv_fuzz;

namespace {

constexpr int MOST_COLUMNS = 160;
constexpr int MOST_ROWS = 50;
constexpr int MOST_LINES = 64;
const std::vector<std::string> ABOVE = {"above the prompt", "and this too"};
const char* const PROMPTS[] = {"> ", "Specify File: ", "System (<CR> to return)> "};

// Takes the R out of every ESC [ ROW ; COLUMN R that the script types,
// across its events: the editor cannot tell one from the terminal's
// answer, and a cursor place typed while an answer is owed is believed.
void type_no_answers(std::vector<Event>& events) {
  int field =
      0;  // 0 nothing begun, 1 after ESC, 2 after '[', 3 row digits, 4 after ';', 5 column digits
  for (Event& event : events) {
    if (event.kind != Event::BYTES) continue;
    for (char& c : event.bytes) {
      bool digit = c >= '0' && c <= '9';
      if (field == 5 && c == 'R') c = 'r';
      if (c == '\x1b') {
        field = 1;
      } else if ((field == 1 && c == '[') || (field == 3 && c == ';')) {
        ++field;
      } else if ((field == 2 || field == 4) && digit) {
        ++field;
      } else if (!((field == 3 || field == 5) && digit)) {
        field = 0;
      }
    }
  }
}

void check_screen(const ScriptedTerminal& terminal) {
  check(!terminal.editing, "the terminal is not given back");
  check(terminal.complaints.empty(), "the terminal was used as it does not allow");
  check(terminal.screen.unknown_sequences == 0, "a sequence the screen does not know");
  check(!terminal.screen.bracketed_paste, "bracketed paste left on");
  std::vector<std::string> lines = terminal.screen.lines();
  check(lines.size() >= ABOVE.size() && std::equal(ABOVE.begin(), ABOVE.end(), lines.begin()),
        "the lines above the prompt were changed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  int columns = 1 + data[0] % MOST_COLUMNS;
  int rows = 1 + data[1] % MOST_ROWS;
  bool utf8 = (data[2] & 1) != 0;
  bool after_programs = (data[2] & 2) != 0;
  ScriptedTerminal terminal(columns, rows, utf8);
  terminal.strict = false;
  for (const std::string& line : ABOVE) terminal.screen.write(line + "\r\n");
  std::vector<Event> script = terminal_script(data + 3, size - 3);
  type_no_answers(script);
  terminal.add(script);
  static FakePlatform files;
  auto editor = std::make_unique<LineEditor>(terminal, EditorServices{files, nullptr, nullptr});
  for (int i = 0; i < MOST_LINES; ++i) {
    const char* prompt = PROMPTS[i % 3];
    LinePrompt start{prompt, std::char_traits<char>::length(prompt), after_programs ? -1 : 0};
    auto line = std::make_unique<ConsoleLine>();
    int resizes = terminal.resizes;
    LineReadResult result = editor->read_line(start, static_cast<LineKind>(i % 3), 80, *line);
    check_screen(terminal);
    if (result == LineReadResult::END) break;
    check(line->length >= 1 && line->length <= EDIT_CAPACITY + 1, "a line past its room");
    check(line->text[line->length - 1] == '\n', "a line given without its line end");
    // A resize may come after the line is given: the terminal puts the
    // cursor where it will then.
    check(terminal.resizes != resizes ||
              (terminal.screen.cursor_column() == 0 && !terminal.screen.waits_to_wrap()),
          "the cursor not at the start of the row below a line given");
  }
  return 0;
}
