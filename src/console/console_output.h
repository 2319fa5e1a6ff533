// Formatted output to standard error, each "\n" written as CR LF.
#ifndef DRUV_CONSOLE_CONSOLE_OUTPUT_H_
#define DRUV_CONSOLE_CONSOLE_OUTPUT_H_

#include <cstddef>

#include "editor/line_reader.h"
#include "platform/output_buffer.h"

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
// LENGTH bytes as they stand: text whose line ends are CR LF already.
void console_write_bytes(const char* bytes, std::size_t length);

// Writes LENGTH bytes of TEXT, each "\n" as CR LF, up to and including its
// MOST_NEWLINES-th newline: plain text copied a line at a time.
LinesWritten console_write_lines(const char* text, std::size_t length, int most_newlines);

// Takes DRUV's text after its last newline out of the console output not
// yet written, into TEXT, for a line reader to draw as its prompt, and
// writes all that came before it.  A prompt holding a control character
// (a cursor move, say) is written as it stands: the reader draws none.
LinePrompt take_prompt(OutputBuffer::UnfinishedLine& text);

// Flushes the console output and ends the program with STATUS.  The E
// command, the end of input and the internal errors all end here.
[[noreturn]] void end_program(int status);

}  // namespace druv

#endif  // DRUV_CONSOLE_CONSOLE_OUTPUT_H_
