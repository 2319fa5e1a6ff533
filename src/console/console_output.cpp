#include "console/console_output.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace druv {

namespace {

constexpr char CR_LF[] = "\r\n";

// Writes LENGTH bytes of TEXT (NULs included), turning each '\n' into CR LF.
void write_text(const char* text, std::size_t length) {
  Platform& machine = platform();
  while (length > 0) {
    const void* found = std::memchr(text, '\n', length);
    std::size_t run = found ? static_cast<std::size_t>(static_cast<const char*>(found) - text)
                            : length;
    machine.write_console(text, run);
    if (!found) return;
    machine.write_console(CR_LF, 2);
    text += run + 1;
    length -= run + 1;
  }
}

}  // namespace

void console_printf(const char* format, ...) {
  char buffer[512];
  va_list arguments;
  va_start(arguments, format);
  va_list copy;
  va_copy(copy, arguments);
  int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  if (length < 0) {
    va_end(copy);
    return;
  }
  if (static_cast<std::size_t>(length) < sizeof buffer) {
    write_text(buffer, static_cast<std::size_t>(length));
  } else {
    std::vector<char> large(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(large.data(), large.size(), format, copy);
    write_text(large.data(), static_cast<std::size_t>(length));
  }
  va_end(copy);
}

void console_write(const char* text) { write_text(text, std::strlen(text)); }

void console_write_bytes(const char* text, std::size_t length) { write_text(text, length); }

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

// A run the help viewer has already scanned: no second search for a newline.
void console_write_run(const char* text, std::size_t length) {
  platform().write_console(text, length);
}

void end_program(int status) {
  platform().flush_console();
  platform().exit_program(status);
  std::abort();  // no platform returns from exit_program
}

}  // namespace druv
