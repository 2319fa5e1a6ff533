/*
 * Stores lines in a ring and finds them by age. Added and loaded lines pass the same checks, but
 * only added ones go on to the file.
 */
#include "editor/edit_history.h"

#include <cstring>

namespace druv {

void History::keep_in(HistoryFile* file) {
  file_ = file;
  if (file_ != nullptr) file_->load(*this);
}

bool History::add(const char* text, std::size_t length) {
  if (!put(text, length)) return false;
  if (file_ != nullptr) file_->append(text, length);
  return true;
}

// Bypasses add, so loading appends nothing back to the file.
void History::line(const char* text, std::size_t length) { put(text, length); }

bool History::put(const char* text, std::size_t length) {
  if (!history_keeps(text, length)) return false;
  std::size_t newest_length = 0;
  const char* newest = count_ > 0 ? line(0, &newest_length) : nullptr;
  if (newest != nullptr && newest_length == length && std::memcmp(newest, text, length) == 0) {
    return false;
  }
  // Once the ring is full, this slot holds the oldest line, lost here.
  Entry& entry = entries_[newest_];
  std::memcpy(entry.text, text, length);
  entry.length = static_cast<unsigned char>(length);
  newest_ = (newest_ + 1) % HISTORY_LINES;
  if (count_ < HISTORY_LINES) ++count_;
  return true;
}

const char* History::line(std::size_t age, std::size_t* length) const {
  if (age >= count_) return nullptr;
  // HISTORY_LINES is added first so the unsigned index cannot drop below zero: newest_ 0 and age 0
  // give the last slot.
  const Entry& entry = entries_[(newest_ + HISTORY_LINES - 1 - age) % HISTORY_LINES];
  *length = entry.length;
  return entry.text;
}

}  // namespace druv
