// Console output collected in one block and handed to the system when
// flushed or full, so that a prompt costs one write.
#ifndef DRUV_PLATFORM_OUTPUT_BUFFER_H_
#define DRUV_PLATFORM_OUTPUT_BUFFER_H_

#include <cstddef>
#include <cstring>
#include <string>

namespace druv {

class OutputBuffer {
 public:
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

  // Takes out what follows the last newline still held: the start of the
  // screen line that a line editor then draws as its prompt.
  std::string take_unfinished_line() {
    std::size_t start = length_;
    while (start > 0 && data_[start - 1] != '\n') --start;
    std::string line(data_ + start, length_ - start);
    length_ = start;
    return line;
  }

  void flush() {
    if (length_ == 0) return;
    sink_(data_, length_);
    length_ = 0;
  }

 private:
  static constexpr std::size_t SIZE = 8192;

  Sink sink_;
  char data_[SIZE];
  std::size_t length_ = 0;
};

}  // namespace druv

#endif  // DRUV_PLATFORM_OUTPUT_BUFFER_H_
