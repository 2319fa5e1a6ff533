// The line being edited, as a state machine with no terminal: keys go in;
// the line, the cursor, the bell and whether the line is done come out.
// It only composes the bytes a person would have sent without it: nothing
// typed is dropped or cut, past the warning length the bell rings once.
#ifndef DRUV_EDITOR_EDIT_LINE_H_
#define DRUV_EDITOR_EDIT_LINE_H_

#include <cstddef>

#include "editor/edit_history.h"
#include "editor/edit_keys.h"
#include "editor/line_reader.h"
#include "platform/terminal.h"

namespace druv {

// What a key did.
struct EditOutcome {
  bool changed = false;  // the line or the cursor moved: draw it anew
  bool bell = false;
  bool done = false;          // Enter: the line is given
  bool end_of_input = false;  // Ctrl-D on an empty line
  bool complete = false;      // Tab where file names complete: the caller's part
};

// How a line starts: what the keys that recall lines recall, and when the
// bell warns.
struct LineSetting {
  TextRules rules;
  const char* template_text = "";  // the last line of the same kind, for F1 and F3
  std::size_t template_length = 0;
  const History* history = nullptr;  // what Up and Down recall, if anything
  std::size_t warn_after = 0;        // the bell rings once when the line grows past it
  bool completes = false;            // Tab completes; else it does nothing
};

class LineEdit {
 public:
  // An empty line, inserting, the bell not rung yet.
  void start(const LineSetting& setting);

  EditOutcome apply(const KeyPress& key);

  // Puts TEXT in place of the bytes from FROM to the cursor: a completion.
  EditOutcome replace_before_cursor(std::size_t from, const char* text, std::size_t length);

  // Inserts pasted TEXT at the cursor, overwriting or not: its bytes are
  // text, whatever they are.
  EditOutcome paste(const char* text, std::size_t length);

  const char* text() const { return text_; }
  std::size_t length() const { return length_; }
  std::size_t cursor() const { return cursor_; }
  // Bytes went past the line's room and were dropped.
  bool dropped() const { return warned_full_; }

 private:
  EditOutcome type(const char* bytes, std::size_t length, bool insert);
  EditOutcome insert_at_cursor(const char* bytes, std::size_t length);
  void remove(std::size_t from, std::size_t to);
  EditOutcome recall(int age);
  EditOutcome copy_template(bool whole_rest);
  std::size_t next_character(std::size_t at) const;
  std::size_t previous_character(std::size_t at) const;
  void warn_if_long(EditOutcome& outcome);

  LineSetting setting_;
  char text_[EDIT_CAPACITY] = {};
  std::size_t length_ = 0;
  std::size_t cursor_ = 0;
  bool overwriting_ = false;
  bool warned_long_ = false;
  bool warned_full_ = false;
  int history_age_ = -1;            // the line recalled, 0 the newest; -1 the line being typed
  char draft_[EDIT_CAPACITY] = {};  // the line being typed, while others are recalled
  std::size_t draft_length_ = 0;
};

}  // namespace druv

#endif  // DRUV_EDITOR_EDIT_LINE_H_
