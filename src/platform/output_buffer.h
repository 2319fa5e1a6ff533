// Console output collected in one block and handed to the system when
// flushed or full, so that a prompt costs one write.
#ifndef DRUV_PLATFORM_OUTPUT_BUFFER_H_
#define DRUV_PLATFORM_OUTPUT_BUFFER_H_

#include <cstddef>
#include <cstring>

namespace druv {

// What a write of lines took of its text: the bytes, and the newlines
// among them.
struct LinesWritten {
  std::size_t bytes;
  int newlines;
};

class OutputBuffer {
 public:
  static constexpr std::size_t SIZE = 8192;
  // Room for the longest unfinished line, the whole buffer, as a string.
  using UnfinishedLine = char[SIZE + 1];

  // Writes all of DATA to the console, or drops what cannot be written.
  using Sink = void (*)(const char* data, std::size_t length);

  explicit OutputBuffer(Sink sink) : sink_(sink) {}

  void write(const char* data, std::size_t length) {
    // Line ends and single characters between runs of help text are the
    // commonest writes: store one byte without a copy call.
    if (length == 1 && length_ < SIZE) {
      data_[length_++] = *data;
      return;
    }
    if (length > SIZE - length_) {
      flush();
      if (length > SIZE) {
        hand_over(data, length);
        return;
      }
    }
    std::memcpy(data_ + length_, data, length);
    length_ += length;
  }

  // LENGTH bytes of TEXT, each "\n" as CR LF, up to and including its
  // MOST_NEWLINES-th newline: plain text copied a line at a time.
  LinesWritten write_lines(const char* text, std::size_t length, int most_newlines) {
    const char* end = text + length;
    const char* line = text;
    int newlines = 0;
    while (newlines < most_newlines && line < end) {
      const char* newline =
          static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
      const char* line_end = newline != nullptr ? newline : end;
      std::size_t line_length = static_cast<std::size_t>(line_end - line);
      std::size_t used = length_;  // kept apart: the copy may not change it
      if (line_length + 2 <= SIZE - used) {
        std::memcpy(data_ + used, line, line_length);
        used += line_length;
        if (newline != nullptr) {
          data_[used++] = '\r';
          data_[used++] = '\n';
        }
        length_ = used;
      } else {
        write(line, line_length);
        if (newline != nullptr) write("\r\n", 2);
      }
      if (newline == nullptr) return {length, newlines};
      line = newline + 1;
      ++newlines;
    }
    return {static_cast<std::size_t>(line - text), newlines};
  }

  // Takes out what follows the last newline still held into LINE, as a
  // string: the start of the screen line that a line editor then draws as
  // its prompt.  True when it starts a line: a newline came before it, and
  // nothing else wrote to the console since.
  bool take_unfinished_line(UnfinishedLine& line) {
    std::size_t start = length_;
    while (start > 0 && data_[start - 1] != '\n') --start;
    std::memcpy(line, data_ + start, length_ - start);
    line[length_ - start] = '\0';
    length_ = start;
    return start > 0 || at_line_start_;
  }

  // Writes LENGTH bytes of DATA after all that is held, at once.
  void write_through(const char* data, std::size_t length) {
    flush();
    hand_over(data, length);
  }

  // A program is about to write to the console too: where a line starts
  // is not known any more.
  void forget_line_start() { at_line_start_ = false; }

  void flush() {
    if (length_ == 0) return;
    hand_over(data_, length_);
    length_ = 0;
  }

 private:
  void hand_over(const char* data, std::size_t length) {
    if (length == 0) return;
    sink_(data, length);
    at_line_start_ = data[length - 1] == '\n';
  }

  Sink sink_;
  bool at_line_start_ = false;  // the last byte handed over was a newline
  char data_[SIZE];
  std::size_t length_ = 0;
};

}  // namespace druv

#endif  // DRUV_PLATFORM_OUTPUT_BUFFER_H_
