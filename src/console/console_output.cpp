#include "console/console_output.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace druv {

namespace {

constexpr char CR_LF[] = "\r\n";

bool holds_control(const char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (static_cast<unsigned char>(text[i]) < 0x20) return true;
  }
  return false;
}

// Writes LENGTH bytes of TEXT (NULs included), turning each '\n' into CR LF.
void write_text(const char* text, std::size_t length) {
  const char* end = text + length;
  for (;;) {
    const char* newline =
        static_cast<const char*>(std::memchr(text, '\n', static_cast<std::size_t>(end - text)));
    const char* line_end = newline != nullptr ? newline : end;
    if (line_end > text) platform().write_console(text, static_cast<std::size_t>(line_end - text));
    if (newline == nullptr) return;
    platform().write_console(CR_LF, 2);
    text = newline + 1;
  }
}

}  // namespace

// Every message DRUV formats has short, bounded arguments (a key, a number,
// a name or option text of at most 80 characters); texts of any length go
// through console_write.  One longer than the buffer would be cut.
void console_printf(const char* format, ...) {
  char buffer[512];
  va_list arguments;
  va_start(arguments, format);
  int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  if (length < 0) return;
  write_text(buffer, std::min(static_cast<std::size_t>(length), sizeof buffer - 1));
}

void console_write(const char* text) { write_text(text, std::strlen(text)); }

// The help viewer writes line ends and the characters between its runs of
// plain text one at a time: one character needs no search for a newline.
void console_put_char(int c) {
  if (c == '\n') {
    platform().write_console(CR_LF, 2);
    return;
  }
  char byte = static_cast<char>(c);
  platform().write_console(&byte, 1);
}

void console_write_bytes(const char* bytes, std::size_t length) {
  platform().write_console(bytes, length);
}

LinePrompt take_prompt(OutputBuffer::UnfinishedLine& text) {
  bool starts_line = platform().take_unfinished_console_line(text);
  std::size_t length = std::strlen(text);
  if (holds_control(text, length)) {
    platform().write_console(text, length);
    platform().flush_console();
    text[0] = '\0';
    return {text, 0, -1};
  }
  platform().flush_console();
  return {text, length, starts_line ? 0 : -1};
}

}  // namespace druv
