#include "platform/text_stream.h"

#include <cstring>
#include <initializer_list>

namespace druv {

bool TextStream::refill() {
  next_ = 0;
  end_ = source_->read(buffer_, BUFFER_SIZE);
  special_stop_ = NONE;
  return end_ > 0;
}

// Sticky: the source is not asked again, and what the buffer still holds
// after a Ctrl-Z is dropped, so that no path reads past it.
int TextStream::end_text() {
  ended_ = true;
  next_ = 0;
  end_ = 0;
  special_stop_ = NONE;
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

// A word ends after a few bytes; text runs on for a line or more.  The
// first bytes are looked at one by one, the rest with memchr.
std::size_t TextStream::skip_run(int stop, int other_stop) {
  if (pushed_back_ != NONE || raw_lookahead_ != NONE) return 0;
  const unsigned char* start = buffer_ + next_;
  std::size_t left = end_ - next_;
  std::size_t length = 0;
  std::size_t quick = left < QUICK_SCAN ? left : QUICK_SCAN;
  while (length < quick && start[length] != stop && start[length] != other_stop &&
         is_plain_byte(start[length])) {
    ++length;
  }
  if (length == QUICK_SCAN) {
    const int ends[] = {LINE_FEED, stop, CARRIAGE_RETURN, CONTROL_Z, other_stop};
    std::size_t rest = left;
    for (int end : ends) {
      const void* found = std::memchr(start + QUICK_SCAN, end, rest - QUICK_SCAN);
      if (found != nullptr)
        rest = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - start);
    }
    length = rest;
  }
  next_ += length;
  characters_read_ += static_cast<long>(length);
  return length;
}

std::size_t TextStream::special_at(int stop) {
  if (special_stop_ == stop && special_ >= next_) return special_;
  special_ = end_;
  for (int special : {CARRIAGE_RETURN, CONTROL_Z, stop}) {
    const void* found = std::memchr(buffer_ + next_, special, special_ - next_);
    if (found != nullptr)
      special_ = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - buffer_);
  }
  special_stop_ = stop;
  return special_;
}

std::size_t TextStream::peek_text(int stop, const char** text) {
  *text = reinterpret_cast<const char*>(buffer_ + next_);
  if (pushed_back_ != NONE || raw_lookahead_ != NONE || next_ == end_) return 0;
  return special_at(stop) - next_;
}

void TextStream::consume_text(std::size_t length, long newlines) {
  next_ += length;
  characters_read_ += static_cast<long>(length);
  newlines_read_ += newlines;
}

bool TextStream::skip_through(int stop) {
  for (;;) {
    skip_run(stop, stop);
    int c = get();
    if (c == stop) return true;
    if (c == END_OF_TEXT) return false;
  }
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
