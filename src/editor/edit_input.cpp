#include "editor/edit_input.h"

#include <cstring>

#include "editor/line_reader.h"

namespace druv {

namespace {

// Where the first CR or LF of LENGTH bytes is; LENGTH when none is.
std::size_t line_end_in(const unsigned char* bytes, std::size_t length) {
  for (std::size_t at = 0; at < length; ++at) {
    if (bytes[at] == '\r' || bytes[at] == '\n') return at;
  }
  return length;
}

}  // namespace

PastedLines::Line PastedLines::take() {
  std::size_t end = start_;
  while (end < end_ && bytes_[end] != LINE_END && bytes_[end] != TOO_LONG_END) ++end;
  bool whole = end < end_;
  Line line{bytes_ + start_, end - start_, whole, whole && bytes_[end] == TOO_LONG_END};
  start_ = whole ? end + 1 : end;
  if (start_ == end_) {
    // Nothing waits: the next paste starts at the beginning.  The text
    // given stays where it is until then.
    start_ = end_ = 0;
  }
  return line;
}

void PastedLines::start_paste() {
  std::memmove(bytes_, bytes_ + start_, end_ - start_);
  end_ -= start_;
  start_ = 0;
  open_start_ = end_;
  open_too_long_ = false;
  full_ = false;
}

// Room is kept for the line end of the line being read and for the mark
// of one after it that may not fit; an empty line takes room too.
bool PastedLines::add(const char* bytes, std::size_t length) {
  if (full_) return length == 0;
  std::size_t line_room = EDIT_CAPACITY - (end_ - open_start_);
  std::size_t kept = length < line_room ? length : line_room;
  if (!fits(kept)) {
    drop_open_line();
    return false;
  }
  std::memcpy(bytes_ + end_, bytes, kept);
  end_ += kept;
  if (kept < length) open_too_long_ = true;
  return kept == length;
}

bool PastedLines::end_line() {
  if (full_) return false;
  if (!fits(0)) {
    drop_open_line();
    return false;
  }
  bytes_[end_++] = open_too_long_ ? TOO_LONG_END : LINE_END;
  open_start_ = end_;
  open_too_long_ = false;
  return true;
}

// The line being read does not fit: it goes, a line too long in its place.
void PastedLines::drop_open_line() {
  end_ = open_start_;
  bytes_[end_++] = TOO_LONG_END;
  open_start_ = end_;
  full_ = true;
}

void PasteReader::take(const unsigned char* bytes, std::size_t length) {
  while (length > 0) {
    if (after_return_ && bytes[0] == '\n') {
      // CR LF ends one line.
      ++bytes;
      --length;
      after_return_ = false;
      continue;
    }
    std::size_t text = line_end_in(bytes, length);
    bool kept = pasted_.add(reinterpret_cast<const char*>(bytes), text);
    if (text < length) {
      kept = pasted_.end_line() && kept;
      after_return_ = bytes[text] == '\r';
      ++text;
    } else if (text > 0) {
      after_return_ = false;
    }
    dropped_ = dropped_ || !kept;
    bytes += text;
    length -= text;
  }
}

}  // namespace druv
