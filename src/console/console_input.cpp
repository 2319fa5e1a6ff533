#include "console/console_input.h"

#include "base/bounded_string.h"
#include "console/console_output.h"
#include "platform/platform.h"

namespace druv {

namespace {

static_assert(LINE_LENGTH < EDIT_CAPACITY, "a line read whole holds every line DRUV asks for");

// Standard input's bytes: those of the line a line reader gave, while any
// are left, else those of the console, read one at a time after all that
// was written has been shown.
class ConsoleSource : public ByteSource {
 public:
  std::size_t read(unsigned char* buffer, std::size_t) override {
    if (next_ < line_.length) {
      buffer[0] = static_cast<unsigned char>(line_.text[next_++]);
      return 1;
    }
    platform().flush_console();
    int byte = platform().read_console_byte();
    if (byte == END_OF_TEXT) return 0;
    buffer[0] = static_cast<unsigned char>(byte);
    return 1;
  }

  bool line_pending() const { return next_ < line_.length; }
  // The line a line reader gave last lost bytes past its room.
  bool line_too_long() const { return line_.too_long; }
  ConsoleLine& line() { return line_; }
  void begin_line() { next_ = 0; }
  void reset() {
    line_.length = 0;
    line_.too_long = false;
    next_ = 0;
  }

 private:
  ConsoleLine line_ = {};
  std::size_t next_ = 0;
};

// What has been read of standard input, as a DOS text stream, and the
// reader of whole lines there, if there is one.
struct ConsoleInput {
  ConsoleSource source;
  TextStream stream{&source};
  LineReader* reader = nullptr;
  OutputBuffer::UnfinishedLine prompt = {};  // the prompt's text, for the reader to draw

  // Forgets all that was read; READER gives the lines from now on.
  void reset(LineReader* given) {
    source.reset();
    stream = TextStream(&source);
    reader = given;
  }
};

ConsoleInput input;

// The first character of a line of KIND, of which LIMIT characters are
// kept; a line reader reads the whole line first.  A prompt that meets
// the end of input ends the program: no line can come any more.
int read_first_char(LineKind kind, int limit) {
  ConsoleInput& in = input;
  LineReader* reader = in.reader;
  if (reader != nullptr && !in.source.line_pending()) {
    LinePrompt prompt = take_prompt(in.prompt);
    if (reader->read_line(prompt, kind, limit, in.source.line()) == LineReadResult::END) {
      console_write("\n");
      end_program(0);
    }
    in.source.begin_line();
  }
  int c = in.stream.get();
  if (c == END_OF_TEXT) {
    console_write("\n");
    end_program(0);
  }
  return c;
}

// A later character of a line; a last line without a newline still ends.
int read_next_char() {
  int c = input.stream.get();
  return c == END_OF_TEXT ? '\n' : c;
}

}  // namespace

void read_lines_with(LineReader* reader) { input.reset(reader); }

int read_command_key() {
  int c = lower_case(read_first_char(LineKind::KEY, LINE_LENGTH));
  flush_line(c);
  return c;
}

LineRead read_line_into(char* buffer, int size, ReadMode mode, LineKind kind) {
  int i = 0;
  int last = 0;
  bool holds_nul = false;
  while (i < size && last != '\n') {
    int c = i == 0 ? read_first_char(kind, size) : read_next_char();
    last = c;
    if (c == '\0') holds_nul = true;
    if (c == '\n') {
      buffer[i] = '\0';
    } else if (is_blank(c) && mode == ReadMode::WORD) {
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
  // A line that lost bytes is too long, however few it kept.
  if (input.source.line_too_long()) whole = false;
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
