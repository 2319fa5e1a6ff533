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

// A run of plain text read from a file, its line end, if any, as CR LF;
// true when it ended a line.  In line: the help viewer writes a run a line.
inline bool console_write_run(const TextRun& run) {
  bool line_end = run.length > 0 && run.text[run.length - 1] == '\n';
  Platform& console = platform();
  console.write_console(run.text, line_end ? run.length - 1 : run.length);
  if (line_end) console.write_console("\r\n", 2);
  return line_end;
}

// Takes DRUV's text after its last newline out of the console output not
// yet written, into TEXT, for a line reader to draw as its prompt, and
// writes all that came before it.  A prompt holding a control character
// (a cursor move, say) is written as it stands: the reader draws none.
LinePrompt take_prompt(OutputBuffer::UnfinishedLine& text);

}  // namespace druv

#endif  // DRUV_CONSOLE_CONSOLE_OUTPUT_H_
