#include "editor/edit_input.h"

#include <cstring>

#include "editor/line_reader.h"

namespace druv {

namespace {

constexpr unsigned char ESC = 0x1B;
constexpr int MOST_ANSWER_DIGITS = 5;

bool is_digit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

}  // namespace

CursorAnswer match_cursor_answer(const unsigned char* bytes, std::size_t length, int* column) {
  // ESC [ ROW ; COLUMN R: FIELD 0 the Esc, 1 the '[', 2 the row, 3 the column.
  int field = 0;
  int digits = 0;
  int number = 0;
  for (std::size_t i = 0; i < length; ++i) {
    unsigned char byte = bytes[i];
    if (field == 0 && byte == ESC) {
      field = 1;
    } else if (field == 1 && byte == '[') {
      field = 2;
    } else if (field >= 2 && is_digit(byte) && digits < MOST_ANSWER_DIGITS) {
      ++digits;
      number = number * 10 + (byte - '0');
    } else if (field == 2 && byte == ';' && digits > 0) {
      field = 3;
      digits = 0;
      number = 0;
    } else if (field == 3 && byte == 'R' && digits > 0) {
      *column = number;
      return i + 1 == length ? CursorAnswer::WHOLE : CursorAnswer::NO;
    } else {
      return CursorAnswer::NO;
    }
  }
  return CursorAnswer::SO_FAR;
}

void TypedAhead::add(unsigned char byte) {
  if (end_ == ROOM && start_ > 0) {
    std::memmove(bytes_, bytes_ + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
  }
  if (end_ < ROOM) bytes_[end_++] = byte;
}

void TypedAhead::drop_last(std::size_t count) {
  end_ = count < end_ - start_ ? end_ - count : start_;
}

std::size_t TypedAhead::take(unsigned char* bytes, std::size_t most) {
  std::size_t count = end_ - start_ < most ? end_ - start_ : most;
  std::memcpy(bytes, bytes_ + start_, count);
  start_ += count;
  if (start_ == end_) start_ = end_ = 0;
  return count;
}

void PastedLines::take(const char** text, std::size_t* length, bool* whole) {
  const void* line_end = std::memchr(bytes_ + start_, LINE_END, end_ - start_);
  std::size_t end = line_end != nullptr
                        ? static_cast<std::size_t>(static_cast<const char*>(line_end) - bytes_)
                        : end_;
  *text = bytes_ + start_;
  *length = end - start_;
  *whole = line_end != nullptr;
  start_ = line_end != nullptr ? end + 1 : end;
  // The open line is taken: the next paste's first line has a room of its own.
  if (line_end == nullptr) open_length_ = 0;
  if (start_ == end_) {
    // Nothing waits: the next paste starts at the beginning.  The text
    // given stays where it is until then.
    start_ = end_ = 0;
  }
}

bool PastedLines::add(char byte) {
  if (open_length_ == EDIT_CAPACITY) return false;
  if (end_ == ROOM && start_ > 0) {
    std::memmove(bytes_, bytes_ + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
  }
  // A line end stays free for each line begun.
  if (end_ + 1 >= ROOM) return false;
  bytes_[end_++] = byte;
  ++open_length_;
  return true;
}

bool PastedLines::end_line() {
  open_length_ = 0;
  if (end_ == ROOM) return false;
  bytes_[end_++] = LINE_END;
  return true;
}

bool PasteReader::take(unsigned char byte) {
  if (held_length_ == 0 && byte != ESC) {
    take_text(byte);
    return false;
  }
  return take_held(byte);
}

void PasteReader::finish() { release_held(); }

void PasteReader::take_text(unsigned char byte) {
  bool line_feed_after_return = byte == '\n' && after_return_;
  after_return_ = byte == '\r';
  if (line_feed_after_return) return;  // CR LF ends one line
  bool kept =
      byte == '\r' || byte == '\n' ? pasted_.end_line() : pasted_.add(static_cast<char>(byte));
  dropped_ = dropped_ || !kept;
}

// An Esc and the bytes after it are held until they are the end mark, the
// cursor's place, or neither: then they are text.
bool PasteReader::take_held(unsigned char byte) {
  if (byte == ESC && held_length_ > 0) release_held();
  held_[held_length_++] = byte;
  bool end_so_far =
      held_length_ <= END_MARK_LENGTH && std::memcmp(held_, END_MARK, held_length_) == 0;
  end_matched_ = end_so_far ? held_length_ : 0;
  if (end_so_far && held_length_ == END_MARK_LENGTH) {
    held_length_ = 0;
    end_matched_ = 0;
    return true;
  }
  if (end_so_far) return false;
  int column = 0;
  CursorAnswer answer =
      answer_owed_ ? match_cursor_answer(held_, held_length_, &column) : CursorAnswer::NO;
  if (answer == CursorAnswer::WHOLE) {
    held_length_ = 0;
    answer_owed_ = false;
    answer_taken_ = true;
  } else if (answer == CursorAnswer::NO || held_length_ == HELD_ROOM) {
    release_held();
  }
  return false;
}

void PasteReader::release_held() {
  std::size_t length = held_length_;
  held_length_ = 0;
  end_matched_ = 0;
  for (std::size_t i = 0; i < length; ++i) take_text(held_[i]);
}

}  // namespace druv
