// A DOS text stream over a source of bytes: CR LF reads as one '\n', a CR
// alone is an ordinary character, 0x1A ends the stream for good, and one
// character can be pushed back.  Standard input, the help file and the
// options list file are all read through it.
#ifndef DRUV_PLATFORM_TEXT_STREAM_H_
#define DRUV_PLATFORM_TEXT_STREAM_H_

#include <cstddef>

namespace druv {

constexpr int END_OF_TEXT = -1;

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to SIZE (at least 1) bytes into BUFFER; 0 at the end or on an
  // error.  A source that must not read ahead gives one byte at a time.
  virtual std::size_t read(unsigned char* buffer, std::size_t size) = 0;
};

class TextStream {
 public:
  explicit TextStream(ByteSource* source) : source_(source) {}

  // The next character, 0 to 255, or END_OF_TEXT.  A plain character
  // already buffered is taken here; the rest are decoded out of line.
  int get() {
    if (pushed_back_ == NONE && raw_lookahead_ == NONE && next_ < end_ &&
        is_plain_byte(buffer_[next_])) {
      ++characters_read_;
      return buffer_[next_++];
    }
    return get_decoded();
  }
  // Pushes C back so that the next get() returns it; one character only.
  void unget(int c);
  // True when no character is left, without consuming one.
  bool at_end();
  // The line that the next character belongs to, counted from 1.
  long line_number() const { return newlines_read_ + 1; }
  // How many characters have been read, less those pushed back; a CR LF
  // counts as one.  Tells apart places on one line.
  long offset() const { return characters_read_; }

  // Hands over at once the characters already buffered up to the next
  // newline, CR, Ctrl-Z or STOP, for text that is copied as it stands.
  // Empty when none is buffered or a pushed-back character waits; get()
  // then goes on from the same place.
  std::size_t take_run(int stop, const char** run);
  // Reads over, in one go, the characters that take_run would hand over,
  // stopping also at OTHER_STOP; how many it read over.
  std::size_t skip_run(int stop, int other_stop);
  // Reads over everything up to and including STOP; false when the end of
  // the text came first.
  bool skip_through(int stop);

 private:
  static constexpr int NONE = -2;
  static constexpr int LINE_FEED = '\n';
  static constexpr int CARRIAGE_RETURN = '\r';
  static constexpr int CONTROL_Z = 0x1A;
  static constexpr std::size_t BUFFER_SIZE = 4096;

  // Any byte but the three that decoding looks at.
  static constexpr bool is_plain_byte(int byte) {
    return byte > CONTROL_Z || (byte != LINE_FEED && byte != CARRIAGE_RETURN && byte != CONTROL_Z);
  }

  int get_decoded();
  bool refill();
  int end_text();
  int next_byte();
  int decode();

  ByteSource* source_;
  int pushed_back_ = NONE;    // from unget()
  int raw_lookahead_ = NONE;  // the byte read after a lone CR
  bool ended_ = false;
  long newlines_read_ = 0;
  long characters_read_ = 0;
  unsigned char buffer_[BUFFER_SIZE] = {};
  std::size_t next_ = 0;
  std::size_t end_ = 0;
};

}  // namespace druv

#endif  // DRUV_PLATFORM_TEXT_STREAM_H_
