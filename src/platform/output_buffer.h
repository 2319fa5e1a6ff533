// Console output collected in one block and handed to the system when
// flushed or full, so that a prompt costs one write.
#ifndef DRUV_PLATFORM_OUTPUT_BUFFER_H_
#define DRUV_PLATFORM_OUTPUT_BUFFER_H_

#include <cstddef>
#include <cstring>

namespace druv {

// Where the bytes of an output buffer go.
class OutputSink {
 public:
  // Writes all of DATA, or drops what cannot be written.
  virtual void write_out(const char* data, std::size_t length) = 0;

 protected:
  ~OutputSink() = default;
};

class OutputBuffer {
 public:
  static constexpr std::size_t SIZE = 8192;
  static constexpr std::size_t SHORT_WRITE = 2;  // a CR LF
  // Room for the longest unfinished line, the whole buffer, as a string.
  using UnfinishedLine = char[SIZE + 1];

  // Hands the bytes to SINK when flushed, or when more than CAPACITY (at
  // most SIZE) would be held; with a CAPACITY of 0 every write goes at
  // once, as a test double wants it.
  explicit OutputBuffer(OutputSink& sink, std::size_t capacity = SIZE)
      : sink_(sink), capacity_(capacity < SIZE ? capacity : SIZE) {}

  void write(const char* data, std::size_t length) {
    // Line ends and single characters between runs of help text are the
    // commonest writes: stored without a copy call.
    if (length > 0 && length <= SHORT_WRITE && length <= capacity_ - length_) {
      for (std::size_t i = 0; i < length; ++i) data_[length_++] = data[i];
      return;
    }
    if (length > capacity_ - length_) {
      flush();
      if (length > capacity_) {
        hand_over(data, length);
        return;
      }
    }
    std::memcpy(data_ + length_, data, length);
    length_ += length;
  }

  // LENGTH bytes of TEXT and a CR LF: a line of help text, copied whole.
  void write_line(const char* text, std::size_t length) {
    if (length + SHORT_WRITE > capacity_ - length_) {
      write(text, length);
      write("\r\n", SHORT_WRITE);
      return;
    }
    std::memcpy(data_ + length_, text, length);
    data_[length_ + length] = '\r';
    data_[length_ + length + 1] = '\n';
    length_ += length + SHORT_WRITE;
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
    sink_.write_out(data, length);
    at_line_start_ = data[length - 1] == '\n';
  }

  OutputSink& sink_;
  std::size_t capacity_;
  bool at_line_start_ = false;  // the last byte handed over was a newline
  char data_[SIZE];
  std::size_t length_ = 0;
};

}  // namespace druv

#endif  // DRUV_PLATFORM_OUTPUT_BUFFER_H_
