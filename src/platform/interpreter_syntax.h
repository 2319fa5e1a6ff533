// Which file names the command interpreter takes as one plain name.  A
// tool's command line is handed to it as it stands, so a name that holds
// its syntax would run more than the tool: such a name is never offered
// where one word is read, nor handed to it.
#ifndef DRUV_PLATFORM_INTERPRETER_SYNTAX_H_
#define DRUV_PLATFORM_INTERPRETER_SYNTAX_H_

#include <cstddef>
#include <cstring>

namespace druv {

#ifdef _WIN32
// cmd.exe: its operators, its escape, its variables and its quotes.
constexpr char INTERPRETER_SYNTAX[] = "&|<>^%\"";
constexpr char INTERPRETER_SYNTAX_FIRST[] = "";
constexpr bool INTERPRETER_REFUSES_CONTROLS = false;
#else
// The POSIX shell: operators, grouping, expansions, quotes and patterns
// anywhere; a comment or the home folder at the start.
constexpr char INTERPRETER_SYNTAX[] = ";&|<>()$`\\\"'*?[]";
constexpr char INTERPRETER_SYNTAX_FIRST[] = "#~";
constexpr bool INTERPRETER_REFUSES_CONTROLS = true;
#endif

// True when the LENGTH bytes of NAME hold a character the command
// interpreter would take as more than part of a name.
inline bool holds_interpreter_syntax(const char* name, std::size_t length) {
  if (length > 0 && name[0] != '\0' && std::strchr(INTERPRETER_SYNTAX_FIRST, name[0]) != nullptr) {
    return true;
  }
  for (std::size_t i = 0; i < length; ++i) {
    auto c = static_cast<unsigned char>(name[i]);
    if (INTERPRETER_REFUSES_CONTROLS && (c < 0x20 || c == 0x7F)) return true;
    if (c != '\0' && std::strchr(INTERPRETER_SYNTAX, c) != nullptr) return true;
  }
  return false;
}

}  // namespace druv

#endif  // DRUV_PLATFORM_INTERPRETER_SYNTAX_H_
