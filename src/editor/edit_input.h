// The lines of bracketed pastes, read whole before the prompts that take
// them: the paste reader splits the pasted text into lines, at CR LF, CR
// or LF, and keeps them as text, a prompt for each.
#ifndef DRUV_EDITOR_EDIT_INPUT_H_
#define DRUV_EDITOR_EDIT_INPUT_H_

#include <cstddef>

namespace druv {

// The lines of pastes that wait for their prompts, each with its line end
// or, for the last, without: a line the user goes on typing.
class PastedLines {
 public:
  // Room for the lines of a paste of 1 MiB.  What goes past a line's room
  // (EDIT_CAPACITY) is dropped and the line is too long; a line that the
  // room cannot hold whole is dropped whole, a line too long in its place,
  // and the rest of the paste with it.
  static constexpr std::size_t ROOM = 1 << 20;

  struct Line {
    const char* text;  // good until lines are added again
    std::size_t length;
    bool whole;     // its line end came
    bool too_long;  // some of it was dropped
  };

  bool empty() const { return start_ == end_; }
  Line take();

  // For a paste that begins: its lines go after those that wait.
  void start_paste();
  // More of the last line's text, or its end.  False when some is dropped.
  bool add(const char* bytes, std::size_t length);
  bool end_line();

 private:
  // How a stored line ends: a line holds neither, its ends being the marks.
  static constexpr char LINE_END = '\n';
  static constexpr char TOO_LONG_END = '\r';

  // Whether LENGTH more bytes of the line being read fit with its line end
  // and the mark of a line after it.
  bool fits(std::size_t length) const { return end_ + length + 2 <= ROOM; }
  void drop_open_line();

  char bytes_[ROOM];  // from start_ to end_: pages touched only by a paste
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  std::size_t open_start_ = 0;  // of the last line, still being read
  bool open_too_long_ = false;  // it went past a line's room
  bool full_ = false;           // the room ran out: the rest of this paste is dropped
};

// Splits the text of a bracketed paste, between its marks, into PASTED.
class PasteReader {
 public:
  explicit PasteReader(PastedLines& pasted) : pasted_(pasted) { pasted_.start_paste(); }

  // Takes the next LENGTH bytes of the paste's text.
  void take(const unsigned char* bytes, std::size_t length);

  // Some of it went past the room of a line or of all lines.
  bool dropped() const { return dropped_; }

 private:
  PastedLines& pasted_;
  bool dropped_ = false;
  bool after_return_ = false;  // the last byte was a CR: an LF now ends no line
};

}  // namespace druv

#endif  // DRUV_EDITOR_EDIT_INPUT_H_
