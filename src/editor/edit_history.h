// The lines given at the prompts of one kind, newest last, for Up and Down
// to recall: a ring of the last HISTORY_LINES that history_keeps, no line
// twice in a row.  The R lines' history keeps its lines in a file too.
#ifndef DRUV_EDITOR_EDIT_HISTORY_H_
#define DRUV_EDITOR_EDIT_HISTORY_H_

#include <cstddef>

#include "platform/history_file.h"

namespace druv {

class History : private HistoryVisitor {
 public:
  // Takes the lines FILE holds now, and appends to it each line added from
  // now on.  FILE may be null: then nothing is kept past the run.
  void keep_in(HistoryFile* file);

  // Adds LENGTH bytes of TEXT as the newest line; true when it was added
  // (history_keeps it, and it is not the newest line again).
  bool add(const char* text, std::size_t length);

  std::size_t size() const { return count_; }
  // Line AGE back from the newest (0 is the newest), with its length.
  const char* line(std::size_t age, std::size_t* length) const;

 private:
  struct Entry {
    char text[LONGEST_HISTORY_LINE];
    unsigned char length;
  };

  void line(const char* text, std::size_t length) override;  // from the file
  bool put(const char* text, std::size_t length);

  Entry entries_[HISTORY_LINES];  // the first count_, from newest_ back, hold lines
  std::size_t newest_ = 0;        // where the next line goes
  std::size_t count_ = 0;
  HistoryFile* file_ = nullptr;
};

}  // namespace druv

#endif  // DRUV_EDITOR_EDIT_HISTORY_H_
