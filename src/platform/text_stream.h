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
  constexpr explicit TextStream(ByteSource* source) : source_(source) {}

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

  // The plain text already buffered from the next byte up to the next CR,
  // Ctrl-Z or STOP, line ends (LF) included, for text that is copied as it
  // stands; empty when none is buffered or a pushed-back character waits.
  // Nothing is read until consume_text() says how much was taken.
  std::size_t peek_text(int stop, const char** text);
  // Reads over LENGTH bytes of the text peek_text() gave, NEWLINES of them
  // line ends.
  void consume_text(std::size_t length, long newlines);
  // Reads over, in one go, the characters of the next line that
  // peek_text would give, stopping also at STOP and OTHER_STOP; how many
  // it read over.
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
  static constexpr std::size_t QUICK_SCAN = 16;

  // Any byte but the three that decoding looks at.
  static constexpr bool is_plain_byte(int byte) {
    return byte > CONTROL_Z || (byte != LINE_FEED && byte != CARRIAGE_RETURN && byte != CONTROL_Z);
  }

  // Where the first CR, Ctrl-Z or STOP from the next byte on stands in the
  // buffer (END_ when none): looked for once a block, and again only once
  // it has been read past, as they are rare in text.
  std::size_t special_at(int stop);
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
  std::size_t special_ = 0;  // from special_at(), for SPECIAL_STOP_
  int special_stop_ = NONE;
};

}  // namespace druv

#endif  // DRUV_PLATFORM_TEXT_STREAM_H_
