#include "console/console_input.h"

#include "text/bounded_string.h"
#include "console/console_output.h"
#include "platform/platform.h"

namespace druv {

namespace {

static_assert(LINE_LENGTH <= LONGEST_EDITED_LINE, "the line editor gives every line DRUV asks for");

constexpr int BLANK = ' ';
constexpr int TAB = '\t';

// The first character of a line of KIND and at most LIMIT characters.  A
// prompt that meets the end of input ends the program: no line can come
// any more.
int read_first_char(LineKind kind, int limit) {
  platform().expect_console_line(kind, limit);
  int c = platform().standard_input().get();
  if (c == END_OF_TEXT) {
    console_write("\n");
    end_program(0);
  }
  return c;
}

// A later character of a line; a last line without a newline still ends.
int read_next_char() {
  int c = platform().standard_input().get();
  return c == END_OF_TEXT ? '\n' : c;
}

}  // namespace

int read_command_key() {
  int c = lower_case(read_first_char(LineKind::KEY, LINE_LENGTH));
  flush_line(c);
  return c;
}

LineRead read_line_into(char* buffer, int size, int keep_blanks, LineKind kind) {
  int i = 0;
  int last = 0;
  bool holds_nul = false;
  while (i < size && last != '\n') {
    int c = i == 0 ? read_first_char(kind, size) : read_next_char();
    last = c;
    if (c == '\0') holds_nul = true;
    if (c == '\n') {
      buffer[i] = '\0';
    } else if ((c == BLANK || c == TAB) && keep_blanks != 1) {
      buffer[i] = '\0';
      flush_line(c);
      last = '\n';
    } else {
      buffer[i] = static_cast<char>(c);
    }
    ++i;
  }
  bool whole = last == '\n';
  if (!whole) {
    buffer[size] = '\0';
    int next = read_next_char();
    flush_line(next);
    whole = next == '\n';
  }
  if (holds_nul) return LineRead::HOLDS_NUL;
  return whole ? LineRead::WHOLE : LineRead::CUT;
}

void flush_line(int c) {
  while (c != '\n') c = read_next_char();
}

void wait_for_return() {
  console_write("\nHit return to continue ...");
  flush_line(read_first_char(LineKind::KEY, LINE_LENGTH));
}

}  // namespace druv
