// The lines given at the prompts of one kind, kept for Up and Down to
// recall, and the file that keeps the R lines from one run to the next:
// the limits and the rule of what is kept, defined here once for both.
#ifndef DRUV_PLATFORM_HISTORY_FILE_H_
#define DRUV_PLATFORM_HISTORY_FILE_H_

#include <cstddef>
#include <cstring>

namespace druv {

// The lines kept of a history, the newest ones.
constexpr std::size_t HISTORY_LINES = 500;
// The longest line kept: no prompt takes more.
constexpr std::size_t LONGEST_HISTORY_LINE = 80;

// True when a history keeps the LENGTH bytes of TEXT: not empty, not too
// long, no NUL (such a line is refused where it is read) and no 0x1A
// (read back, it would end the input each time).
inline bool history_keeps(const char* text, std::size_t length) {
  constexpr char END_OF_INPUT_MARK = 0x1A;
  return length > 0 && length <= LONGEST_HISTORY_LINE &&
         std::memchr(text, '\0', length) == nullptr &&
         std::memchr(text, END_OF_INPUT_MARK, length) == nullptr;
}

// Told the lines of the history file, oldest first.
class HistoryVisitor {
 public:
  virtual void line(const char* text, std::size_t length) = 0;

 protected:
  ~HistoryVisitor() = default;
};

class HistoryFile {
 public:
  // Tells VISITOR the lines of the file that can be trusted, each one that
  // history_keeps, a CR before its newline taken off.
  virtual void load(HistoryVisitor& visitor) = 0;
  // Adds a line history_keeps; a file that cannot be written is left alone.
  virtual void append(const char* text, std::size_t length) = 0;

 protected:
  ~HistoryFile() = default;
};

}  // namespace druv

#endif  // DRUV_PLATFORM_HISTORY_FILE_H_
