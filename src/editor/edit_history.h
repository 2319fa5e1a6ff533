// The lines given at the prompts of one kind, newest last, for Up and Down
// to recall: a ring of the last HISTORY_LINES, none longer than
// LONGEST_HISTORY_LINE bytes, no line twice in a row.
#ifndef DRUV_EDITOR_EDIT_HISTORY_H_
#define DRUV_EDITOR_EDIT_HISTORY_H_

#include <cstddef>

namespace druv {

constexpr std::size_t HISTORY_LINES = 500;
constexpr std::size_t LONGEST_HISTORY_LINE = 80;

class History {
 public:
  // Adds LENGTH bytes of TEXT as the newest line; true when it was added
  // (not empty, not too long, not the newest line again).
  bool add(const char* text, std::size_t length);

  std::size_t size() const { return count_; }
  // Line AGE back from the newest (0 is the newest), with its length.
  const char* line(std::size_t age, std::size_t* length) const;

 private:
  struct Entry {
    char text[LONGEST_HISTORY_LINE];
    unsigned char length;
  };
  Entry entries_[HISTORY_LINES] = {};
  std::size_t newest_ = 0;  // where the next line goes
  std::size_t count_ = 0;
};

}  // namespace druv

#endif  // DRUV_EDITOR_EDIT_HISTORY_H_
