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
  // The stream reads its source in blocks of this size.  Each block costs
  // a look for its stops and a trip out of the help viewer's page loop:
  // 16 KiB keeps that small beside the text.
  static constexpr std::size_t BUFFER_SIZE = 16384;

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
  // stream is read again.
  TextRun read_run(int stop) {
    TextRun run{reinterpret_cast<const char*>(buffer_ + next_), 0};
    read_runs(stop, 1, [&run](const char*, std::size_t length, bool line_end) {
      run.length = line_end ? length + 1 : length;
    });
    return run;
  }

  // Reads over the runs that read_run would give one after another, up to
  // and including the LINES-th line end, in one loop over the block: hands
  // each to TAKE(text, length, line_end), its LF left out of LENGTH when
  // LINE_END.  Ends where read_run would give nothing; returns the line
  // ends read.  In line: the help viewer pages a section with it, a page
  // a call.
  template <typename Take>
  int read_runs(int stop, int lines, Take&& take) {
    if (pushed_back_ != NONE || raw_lookahead_ != NONE) return 0;
    if (stops_at_ < next_ || stop != stop_) look_for_stops(stop);
    const unsigned char* const start = buffer_ + next_;
    const unsigned char* const stops = buffer_ + stops_at_;
    const unsigned char* from = start;
    int ended = 0;
    while (ended < lines && from < stops) {
      const void* found = std::memchr(from, LINE_FEED, static_cast<std::size_t>(stops - from));
      const unsigned char* line_end =
          found != nullptr ? static_cast<const unsigned char*>(found) : stops;
      take(reinterpret_cast<const char*>(from), static_cast<std::size_t>(line_end - from),
           found != nullptr);
      if (found == nullptr) {
        from = stops;
        break;
      }
      from = line_end + 1;
      ++ended;
    }
    next_ = static_cast<std::size_t>(from - buffer_);
    characters_read_ += from - start;
    newlines_read_ += ended;
    return ended;
  }

 private:
  static constexpr int NONE = -2;
  static constexpr int LINE_FEED = '\n';
  static constexpr int CARRIAGE_RETURN = '\r';
  static constexpr int CONTROL_Z = 0x1A;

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
  std::size_t position_of(int byte, std::size_t to) const;
  void look_for_stops(int stop);
  std::size_t first_special() const;

  // What the stream holds, in the order it is read: the character pushed
  // back, the byte read after a lone CR, then buffer_[next_, end_).  Once
  // ended_ (a Ctrl-Z, or the end of the source) the buffer is empty for
  // good.  get() and read_runs() count the characters they take in
  // characters_read_ and the line ends in newlines_read_.
  ByteSource* source_;
  int pushed_back_ = NONE;    // from unget()
  int raw_lookahead_ = NONE;  // the byte read after a lone CR
  bool ended_ = false;
  long newlines_read_ = 0;
  long characters_read_ = 0;
  unsigned char buffer_[BUFFER_SIZE] = {};
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  // Where, at or after next_, the first CR or Ctrl-Z (special_) and the
  // first of those or STOP_, the stop of the last run (stops_at_), stand,
  // or end_: each is looked for with memchr once next_ has gone past it,
  // and in a new block at its first run (stop_ is NONE until then), so
  // that a block is looked through about once however many runs it is
  // read in.
  std::size_t special_ = 0;
  int stop_ = NONE;
  std::size_t stops_at_ = 0;
};

}  // namespace druv

#endif  // DRUV_PLATFORM_TEXT_STREAM_H_
