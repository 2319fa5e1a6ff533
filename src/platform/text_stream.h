// A DOS text stream over a source of bytes: CR LF reads as one '\n', a CR
// alone is an ordinary character, 0x1A ends the stream for good, and one
// character can be pushed back.  Standard input, the help file and the
// options list file are all read through it.
#ifndef DRUV_PLATFORM_TEXT_STREAM_H_
#define DRUV_PLATFORM_TEXT_STREAM_H_

#include <cstddef>
#include <cstring>

namespace druv {

constexpr int END_OF_TEXT = -1;

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to SIZE (at least 1) bytes into BUFFER; 0 at the end or on an
  // error.  A source that must not read ahead gives one byte at a time.
  virtual std::size_t read(unsigned char* buffer, std::size_t size) = 0;
};

// A run of plain text: bytes that each read as themselves.
struct TextRun {
  const char* text;
  std::size_t length;
};

class TextStream {
 public:
  explicit TextStream(ByteSource* source) : source_(source) {}

  // The next character, 0 to 255, or END_OF_TEXT.  A plain character or a
  // line end already buffered is taken here; the rest are decoded out of
  // line.
  int get() {
    if (pushed_back_ == NONE && raw_lookahead_ == NONE && next_ < end_ &&
        reads_as_itself(buffer_[next_])) {
      int c = buffer_[next_++];
      ++characters_read_;
      if (c == LINE_FEED) ++newlines_read_;
      return c;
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

  // Reads over, in one go, the run of plain text from the next character
  // on that the stream holds already: the characters get() would give one
  // by one, up to and including the next line end (LF), or up to the next
  // CR, Ctrl-Z or STOP (a byte, 0 to 255), which is left to get().  Empty
  // when the next character is one of those three, is pushed back, or is
  // still to be read from the source.  The text stays good until the
  // stream is read again.  In line: the help viewer takes a run a line.
  TextRun read_run(int stop) {
    const char* start = reinterpret_cast<const char*>(buffer_ + next_);
    if (pushed_back_ != NONE || raw_lookahead_ != NONE) return {start, 0};
    if (line_end_ < next_) line_end_ = position_of(LINE_FEED, end_);
    if (stops_at_ < next_ || stop != stop_) look_for_stops(stop);
    std::size_t end = stops_at_;
    if (line_end_ < end) {
      end = line_end_ + 1;
      ++newlines_read_;
    }
    std::size_t length = end - next_;
    next_ = end;
    characters_read_ += static_cast<long>(length);
    return {start, length};
  }

 private:
  static constexpr int NONE = -2;
  static constexpr int LINE_FEED = '\n';
  static constexpr int CARRIAGE_RETURN = '\r';
  static constexpr int CONTROL_Z = 0x1A;
  static constexpr std::size_t BUFFER_SIZE = 4096;

  // Any byte but the two that decoding looks at: CR and Ctrl-Z.
  static constexpr bool reads_as_itself(int byte) {
    return byte > CONTROL_Z || (byte != CARRIAGE_RETURN && byte != CONTROL_Z);
  }

  int get_decoded();
  bool refill();
  int end_text();
  int next_byte();
  int decode();
  // Where the first BYTE from next_ on, before TO, stands in the buffer, or TO.
  std::size_t position_of(int byte, std::size_t to) const {
    const void* found = std::memchr(buffer_ + next_, byte, to - next_);
    if (found == nullptr) return to;
    return static_cast<std::size_t>(static_cast<const unsigned char*>(found) - buffer_);
  }
  void look_for_stops(int stop);
  std::size_t first_special() const;

  // What the stream holds, in the order it is read: the character pushed
  // back, the byte read after a lone CR, then buffer_[next_, end_).  Once
  // ended_ (a Ctrl-Z, or the end of the source) the buffer is empty for
  // good.  get() and read_run() count the characters they take in
  // characters_read_ and the line ends in newlines_read_; a run holds at
  // most one, as its last byte.
  ByteSource* source_;
  int pushed_back_ = NONE;    // from unget()
  int raw_lookahead_ = NONE;  // the byte read after a lone CR
  bool ended_ = false;
  long newlines_read_ = 0;
  long characters_read_ = 0;
  unsigned char buffer_[BUFFER_SIZE] = {};
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  // Where, at or after next_, the first LF (line_end_), the first CR or
  // Ctrl-Z (special_) and the first of those or STOP_, the stop of the last
  // run (stops_at_), stand, or end_: each is looked for with memchr once
  // next_ has gone past it, and in a new block (the line end as it is read,
  // the others at its first run: stop_ is NONE until then), so that a
  // block is looked through about once however many runs it is read in.
  std::size_t line_end_ = 0;
  std::size_t special_ = 0;
  int stop_ = NONE;
  std::size_t stops_at_ = 0;
};

}  // namespace druv

#endif  // DRUV_PLATFORM_TEXT_STREAM_H_
