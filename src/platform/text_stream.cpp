#include "platform/text_stream.h"

namespace druv {

namespace {
constexpr int CARRIAGE_RETURN = '\r';
constexpr int LINE_FEED = '\n';
constexpr int CONTROL_Z = 0x1A;
}  // namespace

int TextStream::next_byte() {
  if (raw_lookahead_ != NONE) {
    int byte = raw_lookahead_;
    raw_lookahead_ = NONE;
    return byte;
  }
  if (next_ == end_) {
    next_ = 0;
    end_ = source_->read(buffer_, BUFFER_SIZE);
    if (end_ == 0) return END_OF_TEXT;
  }
  return buffer_[next_++];
}

int TextStream::decode() {
  if (ended_) return END_OF_TEXT;
  int byte = next_byte();
  if (byte == END_OF_TEXT || byte == CONTROL_Z) {
    // Sticky: the source is not asked again, and a Ctrl-Z is never consumed.
    ended_ = true;
    return END_OF_TEXT;
  }
  if (byte != CARRIAGE_RETURN) return byte;
  int after = next_byte();
  if (after == LINE_FEED) return LINE_FEED;
  raw_lookahead_ = after;
  return CARRIAGE_RETURN;
}

int TextStream::get() {
  int c;
  if (pushed_back_ != NONE) {
    c = pushed_back_;
    pushed_back_ = NONE;
  } else if (peeked_ != NONE) {
    c = peeked_;
    peeked_ = NONE;
  } else {
    c = decode();
  }
  if (c == LINE_FEED) ++newlines_read_;
  if (c != END_OF_TEXT) ++characters_read_;
  return c;
}

void TextStream::unget(int c) {
  if (c == END_OF_TEXT) return;
  if (c == LINE_FEED) --newlines_read_;
  --characters_read_;
  pushed_back_ = c;
}

std::size_t TextStream::take_run(int stop, const char** run) {
  if (ended_ || pushed_back_ != NONE || peeked_ != NONE || raw_lookahead_ != NONE) return 0;
  std::size_t start = next_;
  while (next_ < end_) {
    int byte = buffer_[next_];
    if (byte == LINE_FEED || byte == CARRIAGE_RETURN || byte == CONTROL_Z || byte == stop) break;
    ++next_;
  }
  *run = reinterpret_cast<const char*>(buffer_ + start);
  characters_read_ += static_cast<long>(next_ - start);
  return next_ - start;
}

bool TextStream::at_end() {
  if (pushed_back_ != NONE) return false;
  if (peeked_ == NONE) peeked_ = decode();
  return peeked_ == END_OF_TEXT;
}

}  // namespace druv
