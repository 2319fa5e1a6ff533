/*
 * Keeps one line of input as bytes in a fixed buffer with a cursor, and turns each key press into
 * an edit of it. Typing, pasting, completion and the template keys all end in insert_at_cursor,
 * and most deletions in remove, so those two keep length and cursor in step. Nothing is drawn
 * here: the returned EditOutcome tells the caller what happened. start comes before the other
 * calls, since they read its setting.
 */
#include "editor/edit_line.h"

#include <cstring>

#include "base/bounded_string.h"
#include "editor/edit_text.h"

namespace druv {

namespace {

EditOutcome changed() {
  EditOutcome outcome;
  outcome.changed = true;
  return outcome;
}

EditOutcome bell() {
  EditOutcome outcome;
  outcome.bell = true;
  return outcome;
}

}  // namespace

// The old bytes stay in the buffer; zero lengths are enough to hide them. The history is held by
// pointer, so it must outlive the editing of the line.
void LineEdit::start(const LineSetting& setting) {
  setting_ = setting;
  length_ = 0;
  cursor_ = 0;
  overwriting_ = false;
  warned_long_ = false;
  warned_full_ = false;
  history_age_ = -1;
  draft_length_ = 0;
}

EditOutcome LineEdit::apply(const KeyPress& key) {
  EditOutcome outcome;
  switch (key.key) {
    case Key::NONE: return outcome;
    case Key::TEXT: return type(key.text, key.length, !overwriting_);
    case Key::ENTER: outcome.done = true; return outcome;
    case Key::BACKSPACE:
      if (cursor_ == 0) return outcome;
      remove(previous_character(cursor_), cursor_);
      return changed();
    case Key::DELETE:
      if (cursor_ == length_) return outcome;
      remove(cursor_, next_character(cursor_));
      return changed();
    case Key::LEFT:
      if (cursor_ == 0) return outcome;
      cursor_ = previous_character(cursor_);
      return changed();
    case Key::RIGHT:
      if (cursor_ == length_) return outcome;
      cursor_ = next_character(cursor_);
      return changed();
    case Key::HOME: cursor_ = 0; return changed();
    case Key::END: cursor_ = length_; return changed();
    // Age -1 is the line being typed, so the first Up asks for 0, the newest line, and Down from 0
    // asks for -1, the draft.
    case Key::UP: return recall(history_age_ + 1);
    case Key::DOWN: return history_age_ < 0 ? outcome : recall(history_age_ - 1);
    case Key::INSERT: overwriting_ = !overwriting_; return outcome;
    case Key::ESCAPE:
      // As in DOS: the line typed so far is dropped, a new one begins.
      length_ = 0;
      cursor_ = 0;
      history_age_ = -1;
      return changed();
    case Key::TAB: outcome.complete = setting_.completes; return outcome;
    case Key::F1: return copy_template(false);
    case Key::F3: return copy_template(true);
    case Key::KILL_TO_END: length_ = cursor_; return changed();
    case Key::KILL_TO_START: remove(0, cursor_); return changed();
    case Key::KILL_WORD: {
      // Blanks before the cursor go first, then the word: with "copy a.txt" and two blanks, start
      // goes from 12 to 10 to 5, leaving "copy " with its blank.
      std::size_t start = cursor_;
      while (start > 0 && is_blank(text_[start - 1])) --start;
      while (start > 0 && !is_blank(text_[start - 1])) --start;
      remove(start, cursor_);
      return changed();
    }
    case Key::END_OR_DELETE:
      // Only an empty line ends the input; at the end of a line with text the key does nothing, as
      // Delete does there.
      if (length_ == 0) {
        outcome.end_of_input = true;
        return outcome;
      }
      return apply(KeyPress{Key::DELETE});
  }
  return outcome;
}

EditOutcome LineEdit::replace_before_cursor(std::size_t from, const char* text,
                                            std::size_t length) {
  if (from > cursor_) return EditOutcome{};
  // This leaves the cursor at FROM, which is where the new text then goes in.
  remove(from, cursor_);
  return insert_at_cursor(text, length);
}

EditOutcome LineEdit::paste(const char* text, std::size_t length) {
  return insert_at_cursor(text, length);
}

// Typed characters go in at the cursor, or over the character there.
EditOutcome LineEdit::type(const char* bytes, std::size_t length, bool insert) {
  // The whole character goes, however many bytes it has, so the line may grow or shrink.
  if (!insert && cursor_ < length_) remove(cursor_, next_character(cursor_));
  return insert_at_cursor(bytes, length);
}

EditOutcome LineEdit::insert_at_cursor(const char* bytes, std::size_t length) {
  EditOutcome outcome = changed();
  // With room for 2 bytes and 5 given, the first 2 go in. The bell for this sounds once per line.
  if (length > EDIT_CAPACITY - length_) {
    // The terminal's own input drops what goes past its line too.
    length = EDIT_CAPACITY - length_;
    outcome.bell = !warned_full_;
    warned_full_ = true;
  }
  // The tail moves up before the copy, so BYTES must not point into text_.
  std::memmove(text_ + cursor_ + length, text_ + cursor_, length_ - cursor_);
  std::memcpy(text_ + cursor_, bytes, length);
  length_ += length;
  cursor_ += length;
  warn_if_long(outcome);
  return outcome;
}

// Needs from <= to <= length_. Removing 2 to 5 takes a cursor at 7 to 4 and one at 3 to 2; one at
// 1 stays.
void LineEdit::remove(std::size_t from, std::size_t to) {
  std::memmove(text_ + from, text_ + to, length_ - to);
  length_ -= to - from;
  if (cursor_ >= to) {
    cursor_ -= to - from;
  } else if (cursor_ > from) {
    cursor_ = from;
  }
}

// Up and Down: the line AGE back, or the line being typed at -1.
EditOutcome LineEdit::recall(int age) {
  const History* history = setting_.history;
  // The size is cast to int because age may be -1, which as an unsigned number would look too old.
  if (history == nullptr || age >= static_cast<int>(history->size())) return bell();
  // Saved only on leaving the typed line, so further steps keep the draft; edits to a recalled
  // line are lost at the next step.
  if (history_age_ < 0) {
    std::memcpy(draft_, text_, length_);
    draft_length_ = length_;
  }
  std::size_t length = draft_length_;
  const char* line = draft_;
  if (age >= 0) line = history->line(static_cast<std::size_t>(age), &length);
  std::memcpy(text_, line, length);
  length_ = length;
  cursor_ = length;
  history_age_ = age;
  return changed();
}

// F1: the template's character at the cursor, typed; F3: the rest of the
// template from there, in place of the rest of the line.
EditOutcome LineEdit::copy_template(bool whole_rest) {
  std::size_t from = cursor_;
  std::size_t template_length = setting_.template_length;
  if (from >= template_length) return bell();
  const char* source = setting_.template_text + from;
  if (!whole_rest) {
    return type(source,
                character_length(setting_.rules, setting_.template_text, template_length, from),
                !overwriting_);
  }
  // With template "dir /w" and "cd x", cursor at 2, the line is cut to "cd" and becomes "cdr /w".
  length_ = cursor_;
  return insert_at_cursor(source, template_length - from);
}

std::size_t LineEdit::next_character(std::size_t at) const {
  return at + character_length(setting_.rules, text_, length_, at);
}

std::size_t LineEdit::previous_character(std::size_t at) const {
  return character_before(setting_.rules, text_, at);
}

// A line of exactly warn_after bytes is still silent. Once given, the warning stays spent until
// start, even if the line gets shorter.
void LineEdit::warn_if_long(EditOutcome& outcome) {
  if (warned_long_ || length_ <= setting_.warn_after) return;
  warned_long_ = true;
  outcome.bell = true;
}

}  // namespace druv
