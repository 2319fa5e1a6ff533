/*
 * Looks up tool rows and derives a run's output name from its input name.
 */
#include "tools/tool_table.h"

#include <cstring>

#include "base/bounded_string.h"

namespace druv {

namespace {

constexpr char EXTENSION_DOT[] = ".";

}  // namespace

const ToolEntry* find_tool(int letter) {
  for (const ToolEntry& tool : TOOLS) {
    if (tool.letter == letter) return &tool;
  }
  return nullptr;
}

std::int16_t find_char(const char* text, int c) {
  // strchr would find the terminator for '\0', so that case is ruled out first.
  const char* found = c == '\0' ? nullptr : std::strchr(text, c);
  return found ? static_cast<std::int16_t>(found - text + 1) : -1;
}

bool make_output_name(FileName& destination, const char* source, const char* extension) {
  FileName name = "";
  std::int16_t dot = find_char(source, '.');
  bool fits = copy_string(name, source);
  if (fits && dot < 0) fits = append_string(name, EXTENSION_DOT);
  // The 1-based position is the index just past the dot: "a.b.pld" gives 2, the cut leaves "a.",
  // and "int" makes it "a.int".
  if (fits && dot > 0) name[dot] = '\0';
  if (fits) fits = append_string(name, extension);
  copy_string(destination, fits ? name : "");
  return fits;
}

}  // namespace druv
