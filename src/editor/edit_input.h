// What the line editor reads before a prompt can take it, kept in the
// order it came: bytes typed ahead, kept as they are, to be decoded as
// keys at the prompt that takes them; and the lines of a bracketed paste,
// read whole through its end mark and kept as text, a prompt for each.
// Also the terminal's answer to where its cursor is, found wherever it
// lands among them.
#ifndef DRUV_EDITOR_EDIT_INPUT_H_
#define DRUV_EDITOR_EDIT_INPUT_H_

#include <cstddef>

namespace druv {

// Whether bytes that start with an Esc are the cursor's place, as
// "ESC [ ROW ; COLUMN R", or may still become it.
enum class CursorAnswer { NO, SO_FAR, WHOLE };
CursorAnswer match_cursor_answer(const unsigned char* bytes, std::size_t length, int* column);

// Bytes read from the terminal that no prompt has taken yet.
class TypedAhead {
 public:
  static constexpr std::size_t ROOM = 8192;

  bool empty() const { return start_ == end_; }
  bool full() const { return start_ == 0 && end_ == ROOM; }
  void add(unsigned char byte);
  // Takes back the COUNT bytes added last.
  void drop_last(std::size_t count);
  // Takes up to MOST of the oldest bytes into BYTES; how many.
  std::size_t take(unsigned char* bytes, std::size_t most);

 private:
  unsigned char bytes_[ROOM];  // from start_ to end_
  std::size_t start_ = 0;
  std::size_t end_ = 0;
};

// The lines of pastes that wait for their prompts, each with its line end
// or, for the last, without: a line the user goes on typing.
class PastedLines {
 public:
  // Room for the lines of a paste of 1 MiB; what goes past it is dropped,
  // as is what goes past a line's EDIT_CAPACITY.
  static constexpr std::size_t ROOM = 1 << 20;

  bool empty() const { return start_ == end_; }
  // Takes the next line: its text (good until lines are added again),
  // and whether its line end came.
  void take(const char** text, std::size_t* length, bool* whole);

  // For the paste being read: one more byte of its last line, or the line
  // end.  False when the byte is dropped, past a line's room or all room.
  bool add(char byte);
  bool end_line();

 private:
  static constexpr char LINE_END = '\n';  // a paste's line holds none: its ends are its marks

  char bytes_[ROOM];  // from start_ to end_: pages touched only by a paste
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  std::size_t open_length_ = 0;  // of the last line, still being read
};

// Reads a bracketed paste, from the byte after its start mark, into
// PASTED, through its end mark.
class PasteReader {
 public:
  // ANSWER_OWED: the terminal's answer to where its cursor is may land
  // inside; it is taken out.
  PasteReader(PastedLines& pasted, bool answer_owed) : pasted_(pasted), answer_owed_(answer_owed) {}

  // How many bytes may be read at once without reading past the end mark:
  // what comes after it is typed, and may be a program's.
  std::size_t room() const { return END_MARK_LENGTH - end_matched_; }
  // Takes the next byte; true once it ends the end mark.
  bool take(unsigned char byte);
  // The paste ends without its mark: what was held back is its text.
  void finish();

  bool answer_taken() const { return answer_taken_; }
  // Some of it went past the room of a line or of all lines.
  bool dropped() const { return dropped_; }

 private:
  static constexpr char END_MARK[] = "\x1b[201~";
  static constexpr std::size_t END_MARK_LENGTH = sizeof END_MARK - 1;
  static constexpr std::size_t HELD_ROOM = 16;

  void take_text(unsigned char byte);
  bool take_held(unsigned char byte);
  void release_held();

  PastedLines& pasted_;
  bool answer_owed_;
  bool answer_taken_ = false;
  bool dropped_ = false;
  bool after_return_ = false;           // the last byte was a CR: an LF now ends no line
  unsigned char held_[HELD_ROOM] = {};  // an Esc and what follows, until it is told what they are
  std::size_t held_length_ = 0;
  std::size_t end_matched_ = 0;
};

}  // namespace druv

#endif  // DRUV_EDITOR_EDIT_INPUT_H_
