// Formatted output to standard error, each "\n" written as CR LF.
#ifndef DRUV_CONSOLE_CONSOLE_OUTPUT_H_
#define DRUV_CONSOLE_CONSOLE_OUTPUT_H_

#include <cstddef>

namespace druv {

// The compiler checks the arguments of a printf-like function where it can.
#if defined(__GNUC__) || defined(__clang__)
#define DRUV_PRINTF_LIKE(format_index, first_argument) \
  __attribute__((format(printf, format_index, first_argument)))
#else
#define DRUV_PRINTF_LIKE(format_index, first_argument)
#endif

void console_printf(const char* format, ...) DRUV_PRINTF_LIKE(1, 2);
void console_write(const char* text);
void console_put_char(int c);
// LENGTH bytes of TEXT that hold no newline, written as they stand.
void console_write_run(const char* text, std::size_t length);

// Flushes the console output and ends the program with STATUS.  The E
// command, the end of input and the internal errors all end here.
[[noreturn]] void end_program(int status);

}  // namespace druv

#endif  // DRUV_CONSOLE_CONSOLE_OUTPUT_H_
