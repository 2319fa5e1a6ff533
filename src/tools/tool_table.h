// The five tools DRUV drives: their letters, programs, banners,
// extensions and names, and the names of a run's files.
#ifndef DRUV_TOOLS_TOOL_TABLE_H_
#define DRUV_TOOLS_TOOL_TABLE_H_

#include <cstdint>

#include "state/shell_state.h"

namespace druv {

struct ToolEntry {
  char letter;
  const char* program;
  const char* banner;
  const char* extension;
  const char* display_name;
};

inline constexpr ToolEntry TOOLS[] = {
    {'c', "lgc", "\nCompiling\n\n", "int", "Compiler"},
    {'o', "optimize", "\nRunning Optimizer\n\n", "opt", "Optimizer"},
    {'j', "jm", "\nGenerating Device Map\n\n", "jed", "Device Map"},
    {'t', "testv", "\nGenerating Test Vectors\n\n", "tst", "Test Vector"},
    {'s', "sim", "\nSimulating\n\n", "sim", "Simulator"},
};
inline constexpr int TOOL_COUNT = sizeof TOOLS / sizeof TOOLS[0];

// The tool letters in table order, as one string.
struct ToolLetters {
  char text[TOOL_COUNT + 1];
};
constexpr ToolLetters make_tool_letters() {
  ToolLetters letters{};
  for (int i = 0; i < TOOL_COUNT; ++i) letters.text[i] = TOOLS[i].letter;
  return letters;
}
inline constexpr ToolLetters TOOL_LETTERS = make_tool_letters();

// The row for the lower-case tool LETTER, or null.
const ToolEntry* find_tool(int letter);

// The 1-based position of the first C in TEXT, or -1.
std::int16_t find_char(const char* text, int c);

// DESTINATION becomes SOURCE with its extension replaced: cut after the
// first "." of the whole name, or "." added when it has none.  False, with
// DESTINATION empty, when the name would not fit.
bool make_output_name(FileName& destination, const char* source, const char* extension);

}  // namespace druv

#endif  // DRUV_TOOLS_TOOL_TABLE_H_
