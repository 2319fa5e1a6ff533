#include "platform/text_stream.h"

#include <cstring>

namespace druv {

bool TextStream::refill() {
  next_ = 0;
  end_ = source_->read(buffer_, BUFFER_SIZE);
  stop_ = NONE;
  return end_ > 0;
}

// Sticky: the source is not asked again, and what the buffer still holds
// after a Ctrl-Z is dropped, so that no path reads past it.
int TextStream::end_text() {
  ended_ = true;
  next_ = 0;
  end_ = 0;
  stop_ = NONE;
  return END_OF_TEXT;
}

int TextStream::next_byte() {
  if (raw_lookahead_ != NONE) {
    int byte = raw_lookahead_;
    raw_lookahead_ = NONE;
    return byte;
  }
  if (next_ == end_ && !refill()) return END_OF_TEXT;
  return buffer_[next_++];
}

int TextStream::decode() {
  if (ended_) return END_OF_TEXT;
  int byte = next_byte();
  if (byte == END_OF_TEXT || byte == CONTROL_Z) return end_text();
  if (byte != CARRIAGE_RETURN) return byte;
  int after = next_byte();
  if (after == LINE_FEED) return LINE_FEED;
  raw_lookahead_ = after;
  return CARRIAGE_RETURN;
}

int TextStream::get_decoded() {
  int c;
  if (pushed_back_ != NONE) {
    c = pushed_back_;
    pushed_back_ = NONE;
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

// Where the first CR, Ctrl-Z or STOP from next_ on stands.  A block holds
// few of them, and a text ends at its stop: they are looked for in the
// rest of the block.
void TextStream::look_for_stops(int stop) {
  if (special_ < next_ || stop_ == NONE) special_ = first_special();
  stop_ = stop;
  stops_at_ = position_of(stop, special_);
}

std::size_t TextStream::position_of(int byte, std::size_t to) const {
  const void* found = std::memchr(buffer_ + next_, byte, to - next_);
  if (found == nullptr) return to;
  return static_cast<std::size_t>(static_cast<const unsigned char*>(found) - buffer_);
}

std::size_t TextStream::first_special() const {
  return position_of(CONTROL_Z, position_of(CARRIAGE_RETURN, end_));
}

// Looks at the next byte without decoding it: only a Ctrl-Z or the end of
// the source ends the text there.
bool TextStream::at_end() {
  if (pushed_back_ != NONE) return false;
  if (raw_lookahead_ != NONE) return raw_lookahead_ == END_OF_TEXT || raw_lookahead_ == CONTROL_Z;
  if (ended_) return true;
  if (next_ == end_ && !refill()) {
    end_text();
    return true;
  }
  return buffer_[next_] == CONTROL_Z;
}

}  // namespace druv
