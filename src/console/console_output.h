// Formatted output to standard error, each "\n" written as CR LF.
#ifndef DRUV_CONSOLE_CONSOLE_OUTPUT_H_
#define DRUV_CONSOLE_CONSOLE_OUTPUT_H_

#include <cstddef>

#include "editor/line_reader.h"
#include "platform/platform.h"
#include "platform/text_stream.h"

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

// Writes the plain text that IN holds from its next character on, run after
// run as read_run gives it up to STOP, each line end as CR LF, up to and
// including the LINES-th line end; returns the line ends written.  In line:
// the help viewer writes a page a call, a block at a time.
inline int console_write_runs(TextStream& in, int stop, int lines) {
  Platform& console = platform();
  return in.read_runs(stop, lines, [&console](const char* text, std::size_t length, bool line_end) {
    if (line_end) {
      console.write_console_line(text, length);
    } else {
      console.write_console(text, length);
    }
  });
}

// Takes DRUV's text after its last newline out of the console output not
// yet written, into TEXT, for a line reader to draw as its prompt, and
// writes all that came before it.  A prompt holding a control character
// (a cursor move, say) is written as it stands: the reader draws none.
LinePrompt take_prompt(OutputBuffer::UnfinishedLine& text);

}  // namespace druv

#endif  // DRUV_CONSOLE_CONSOLE_OUTPUT_H_
