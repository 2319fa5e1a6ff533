#include "editor/edit_history.h"

#include <cstring>

namespace druv {

bool History::add(const char* text, std::size_t length) {
  if (length == 0 || length > LONGEST_HISTORY_LINE) return false;
  std::size_t newest_length = 0;
  const char* newest = count_ > 0 ? line(0, &newest_length) : nullptr;
  if (newest != nullptr && newest_length == length && std::memcmp(newest, text, length) == 0) {
    return false;
  }
  Entry& entry = entries_[newest_];
  std::memcpy(entry.text, text, length);
  entry.length = static_cast<unsigned char>(length);
  newest_ = (newest_ + 1) % HISTORY_LINES;
  if (count_ < HISTORY_LINES) ++count_;
  return true;
}

const char* History::line(std::size_t age, std::size_t* length) const {
  if (age >= count_) return nullptr;
  const Entry& entry = entries_[(newest_ + HISTORY_LINES - 1 - age) % HISTORY_LINES];
  *length = entry.length;
  return entry.text;
}

}  // namespace druv
