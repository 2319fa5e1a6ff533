// Console output collected in one block and handed to the system when
// flushed or full, so that a prompt costs one write.
#ifndef DRUV_PLATFORM_OUTPUT_BUFFER_H_
#define DRUV_PLATFORM_OUTPUT_BUFFER_H_

#include <cstddef>
#include <cstring>

namespace druv {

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
        sink_(data, length);
        return;
      }
    }
    std::memcpy(data_ + length_, data, length);
    length_ += length;
  }

  // Takes out what follows the last newline still held into LINE, as a
  // string: the start of the screen line that a line editor then draws as
  // its prompt.
  void take_unfinished_line(UnfinishedLine& line) {
    std::size_t start = length_;
    while (start > 0 && data_[start - 1] != '\n') --start;
    std::memcpy(line, data_ + start, length_ - start);
    line[length_ - start] = '\0';
    length_ = start;
  }

  void flush() {
    if (length_ == 0) return;
    sink_(data_, length_);
    length_ = 0;
  }

 private:
  Sink sink_;
  char data_[SIZE];
  std::size_t length_ = 0;
};

}  // namespace druv

#endif  // DRUV_PLATFORM_OUTPUT_BUFFER_H_
