// A DOS text stream over a source of bytes: CR LF reads as one '\n', a CR
// alone is an ordinary character, 0x1A ends the stream for good, and one
// character can be pushed back.  Standard input, the help file and the
// options list file are all read through it.
#ifndef DRUV_PLATFORM_TEXT_STREAM_H_
#define DRUV_PLATFORM_TEXT_STREAM_H_

namespace druv {

constexpr int END_OF_TEXT = -1;

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next byte, 0 to 255, or END_OF_TEXT at the end or on an error.
  virtual int read_byte() = 0;
};

class TextStream {
 public:
  explicit TextStream(ByteSource* source) : source_(source) {}

  // The next character, 0 to 255, or END_OF_TEXT.
  int get();
  // Pushes C back so that the next get() returns it; one character only.
  void unget(int c);
  // True when no character is left, without consuming one.
  bool at_end();
  // The line that the next character belongs to, counted from 1.
  long line_number() const { return newlines_read_ + 1; }

 private:
  static constexpr int NONE = -2;

  int next_byte();
  int decode();

  ByteSource* source_;
  int pushed_back_ = NONE;    // from unget()
  int peeked_ = NONE;         // a decoded character that at_end() looked at
  int raw_lookahead_ = NONE;  // the byte read after a lone CR
  bool ended_ = false;
  long newlines_read_ = 0;
};

}  // namespace druv

#endif  // DRUV_PLATFORM_TEXT_STREAM_H_
