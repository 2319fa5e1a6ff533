// Formatted output to standard error, each "\n" written as CR LF.
#ifndef DRUV_CONSOLE_CONSOLE_OUTPUT_H_
#define DRUV_CONSOLE_CONSOLE_OUTPUT_H_

#include <cstddef>

namespace druv {

void console_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void console_write(const char* text);
void console_put_char(int c);
// LENGTH bytes of TEXT that hold no newline, written as they stand.
void console_write_run(const char* text, std::size_t length);

// Flushes the console output and ends the program with STATUS.  The E
// command, the end of input and the internal errors all end here.
[[noreturn]] void end_program(int status);

}  // namespace druv

#endif  // DRUV_CONSOLE_CONSOLE_OUTPUT_H_
