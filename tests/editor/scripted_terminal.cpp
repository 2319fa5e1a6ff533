/*
 * Plays both ends of a terminal in memory. Screen turns written bytes into rows of cells:
 * take_byte splits the stream into controls, escape sequences and code points, and these move the
 * cursor or put glyphs, which window and lines read back as text. ScriptedTerminal gives its
 * caller input from a queue of events, on a clock that moves only when an event lets time pass.
 * The two meet where a cursor query in the output makes the screen queue an answer, which an
 * ANSWER event later feeds back as input. A SIGNAL event is remembered by read, and deliver then
 * uses it to play what the shell does meanwhile.
 */
#include "scripted_terminal.h"

#include <algorithm>
#include <cstring>

#include "test_widths.h"

namespace druv {

namespace {

constexpr std::uint32_t ZERO_WIDTH_JOINER = 0x200D;

// Gives the whole length of a sequence from its lead byte, or 0 where no sequence can start:
// continuation bytes, 0xC0 and 0xC1, and all above 0xF4.
std::size_t utf8_length(unsigned char lead) {
  return lead >= 0xC2 && lead <= 0xDF   ? 2
         : lead >= 0xE0 && lead <= 0xEF ? 3
         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                        : 0;
}

// Needs 1 to 4 bytes, since the size picks the mask for the lead byte. E2 82 AC gives 0x02, then
// 0x82, then 0x20AC.
std::uint32_t decode(const std::string& bytes) {
  static constexpr unsigned char LEAD_BITS[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  std::uint32_t point = static_cast<unsigned char>(bytes[0]) & LEAD_BITS[bytes.size()];
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    point = (point << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
  }
  return point;
}

// The numbers of "ESC [ ... X", split at ';'; -1 for one left out.
std::vector<int> numbers_of(const std::string& parameters) {
  std::vector<int> numbers;
  int number = -1;
  for (char c : parameters) {
    if (c == ';') {
      numbers.push_back(number);
      number = -1;
    } else if (c >= '0' && c <= '9') {
      // The first digit replaces the -1 instead of being added to it. Other characters, such as
      // the '?' of a private mode, are passed over, so "?2004" gives 2004.
      number = (number < 0 ? 0 : number * 10) + (c - '0');
    }
  }
  // The last number has no ';' after it. This push also means the result is never empty, so
  // take_sequence may read numbers[0] unchecked.
  numbers.push_back(number);
  return numbers;
}

// A 0 counts as left out too, so "ESC [ 0 A" moves up one row just as "ESC [ A" does.
int number_or(const std::vector<int>& numbers, std::size_t index, int otherwise) {
  return index < numbers.size() && numbers[index] > 0 ? numbers[index] : otherwise;
}

}  // namespace

Screen::Screen(int columns, int rows, bool utf8, int (*width)(std::uint32_t))
    : columns_(columns),
      rows_(rows),
      utf8_(utf8),
      width_(width),
      lines_(static_cast<std::size_t>(rows)) {}

void Screen::write(const std::string& bytes) {
  for (char c : bytes) take_byte(static_cast<unsigned char>(c));
}

// The state lives in members, not locals, so a sequence may be cut anywhere between two calls of
// write. An unfinished UTF-8 sequence is looked at first, then an escape sequence, then plain
// bytes.
void Screen::take_byte(unsigned char byte) {
  if (sequence_needed_ > 0) {
    if ((byte & 0xC0) == 0x80) {
      sequence_ += static_cast<char>(byte);
      if (sequence_.size() == sequence_needed_) {
        sequence_needed_ = 0;
        take_code_point(sequence_, decode(sequence_));
      }
      return;
    }
    // The sequence broke off: one replacement character stands for what came of it, and this byte
    // is then handled below as if nothing had been pending.
    sequence_needed_ = 0;
    take_code_point("\xef\xbf\xbd", 0xFFFD);
  }
  if (parse_ == Parse::ESCAPE) {
    parse_ = byte == '[' ? Parse::CSI : Parse::GROUND;
    parameters_.clear();
    // An escape followed by anything but '[' is swallowed together with that byte and only
    // counted.
    if (parse_ == Parse::GROUND) ++unknown_sequences;
    return;
  }
  if (parse_ == Parse::CSI) {
    // Parameter and intermediate bytes are gathered until a final byte, 0x40 to 0x7E, ends the
    // sequence. Any other byte drops it.
    if (byte >= 0x20 && byte <= 0x3F) {
      parameters_ += static_cast<char>(byte);
      return;
    }
    parse_ = Parse::GROUND;
    if (byte >= 0x40 && byte <= 0x7E) take_sequence(static_cast<char>(byte));
    return;
  }
  switch (byte) {
    case 0x1B: parse_ = Parse::ESCAPE; return;
    case '\r':
      cursor_column_ = 0;
      wrap_pending_ = false;
      return;
    case '\n': line_feed(); return;
    case '\b':
      if (cursor_column_ > 0) --cursor_column_;
      wrap_pending_ = false;
      return;
    case 0x07: ++bells; return;
    default: break;
  }
  if (byte < 0x20 || byte == 0x7F) return;
  // Without UTF-8 each byte from 0x80 up is a character of its own.
  if (byte < 0x80 || !utf8_) {
    take_code_point(std::string(1, static_cast<char>(byte)), byte);
    return;
  }
  sequence_needed_ = utf8_length(byte);
  sequence_.assign(1, static_cast<char>(byte));
  if (sequence_needed_ == 0) take_code_point("\xef\xbf\xbd", 0xFFFD);
}

// A mark, a joiner and what a joiner joins go into the cell written last,
// as tmux draws them.
void Screen::take_code_point(const std::string& bytes, std::uint32_t point) {
  int width = utf8_ && width_ != nullptr ? width_(point) : 1;
  // last_line_ is negative while there is no cell to add to; a mark arriving then gets a cell of
  // its own below, one column wide.
  if ((width == 0 || after_joiner_) && last_line_ >= 0) {
    lines_[static_cast<std::size_t>(last_line_)]
        .cells[static_cast<std::size_t>(last_column_)]
        .glyph += bytes;
    // Only the one code point after a joiner is joined. In A, joiner, B, C the flag is set by the
    // joiner and cleared by B, so C starts a new cell.
    after_joiner_ = point == ZERO_WIDTH_JOINER && !after_joiner_;
    return;
  }
  after_joiner_ = false;
  put(bytes, width > 0 ? width : 1);
}

void Screen::put(const std::string& glyph, int width) {
  // Wrapping waits until a glyph really needs the next row. With 80 columns, a wide glyph at
  // column 79 would need 81 and goes down. At column 0 it stays, as a new row would give it no
  // more room.
  if (wrap_pending_ || (cursor_column_ + width > columns_ && cursor_column_ > 0)) {
    // Has to come before line_feed, which moves the cursor to another row. The mark lets lines and
    // resize join the two rows again.
    current().wrapped = true;
    line_feed();
    cursor_column_ = 0;
  }
  Line& line = current();
  line.cells.resize(static_cast<std::size_t>(columns_));
  line.cells[static_cast<std::size_t>(cursor_column_)] = {glyph, width};
  if (width == 2 && cursor_column_ + 1 < columns_) {
    // The right half of a wide glyph is an empty cell of width 0, which window and lines skip; an
    // empty cell of another width reads as a space.
    line.cells[static_cast<std::size_t>(cursor_column_ + 1)] = {"", 0};
  }
  last_line_ = cursor_line_;
  last_column_ = cursor_column_;
  cursor_column_ += width;
  if (cursor_column_ >= columns_) {
    // The cursor rests on the last column with the wrap pending, so a row filled exactly does not
    // start a new one. A carriage return, a backspace or a cursor move cancels the wrap.
    cursor_column_ = columns_ - 1;
    wrap_pending_ = true;
  }
}

// Leaves the column alone. Rows are added at the end and none is removed, so what scrolls out of
// the window is still there for lines and resize.
void Screen::line_feed() {
  if (cursor_line_ + 1 == static_cast<int>(lines_.size())) lines_.emplace_back();
  ++cursor_line_;
  wrap_pending_ = false;
}

void Screen::erase(Line& line, int from, int to) {
  line.cells.resize(static_cast<std::size_t>(std::max(columns_, to)));
  for (int i = from; i < to; ++i) line.cells[static_cast<std::size_t>(i)] = Cell{};
  // A row with erased cells no longer runs on into the next, so the two must not be joined.
  line.wrapped = false;
}

// Takes a row and column counted from 0 within the window and clamps both to it, so callers may
// pass values out of range, as a large count in "ESC [ 99 A" does.
void Screen::move_to(int row, int column) {
  cursor_line_ = top() + std::min(std::max(row, 0), rows_ - 1);
  cursor_column_ = std::min(std::max(column, 0), columns_ - 1);
  wrap_pending_ = false;
}

// Cases that return were understood; those that break reach the counter at the end, so output the
// screen can't follow shows up in unknown_sequences.
void Screen::take_sequence(char final_byte) {
  std::vector<int> numbers = numbers_of(parameters_);
  int count = number_or(numbers, 0, 1);
  bool private_mode = !parameters_.empty() && parameters_[0] == '?';
  switch (final_byte) {
    case 'A': move_to(cursor_row() - count, cursor_column_); return;
    case 'B': move_to(cursor_row() + count, cursor_column_); return;
    case 'C': move_to(cursor_row(), cursor_column_ + count); return;
    case 'D': move_to(cursor_row(), cursor_column_ - count); return;
    case 'H': move_to(number_or(numbers, 0, 1) - 1, number_or(numbers, 1, 1) - 1); return;
    case 'J':
      erase(current(), cursor_column_, columns_);
      for (std::size_t i = static_cast<std::size_t>(cursor_line_) + 1; i < lines_.size(); ++i) {
        erase(lines_[i], 0, columns_);
      }
      return;
    case 'K': erase(current(), numbers[0] == 2 ? 0 : cursor_column_, columns_); return;
    case 'n':
      if (numbers[0] != 6) break;
      // Rows and columns count from 1 here: a cursor at the top row and column 4 answers "ESC [ 1
      // ; 5 R". The answer waits until an ANSWER event in the script is read.
      answers_.push_back("\x1b[" + std::to_string(cursor_row() + 1) + ";" +
                         std::to_string(cursor_column_ + 1) + "R");
      return;
    case 'h':
    case 'l':
      if (!private_mode || numbers[0] != 2004) break;
      bracketed_paste = final_byte == 'h';
      return;
    default: break;
  }
  ++unknown_sequences;
}

// Each line, its wrapped rows joined, laid out again at the new width; the
// cursor stays where it was in its line.
void Screen::resize(int columns, int rows) {
  if (columns == columns_ && rows == rows_) return;
  struct Logical {
    std::vector<Cell> cells;  // glyphs only: no cell after a wide one
  };
  std::vector<Logical> logical(1);
  std::size_t cursor_logical = 0;
  int cursor_offset = 0;  // in columns from the start of its line
  int before = 0;         // columns of the line before this row
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    std::size_t used = line.cells.size();
    // Cells never written at the end of a row are not part of its text. An empty cell of width 0
    // ends the loop, as it belongs to a wide glyph.
    while (used > 0 && line.cells[used - 1].glyph.empty() && line.cells[used - 1].width != 0)
      --used;
    if (static_cast<int>(i) == cursor_line_) {
      cursor_logical = logical.size() - 1;
      // A pending wrap means the cursor is past the last glyph, one column further than
      // cursor_column_ says. On the second row of a full line of 10 columns that is 10 + 9 + 1 =
      // 20.
      cursor_offset = before + cursor_column_ + (wrap_pending_ ? 1 : 0);
    }
    for (std::size_t c = 0; c < used; ++c) {
      if (line.cells[c].width == 0) continue;
      Cell cell = line.cells[c];
      // Gaps the cursor jumped over become real spaces, so the glyphs after them keep their
      // distance.
      if (cell.glyph.empty()) cell.glyph = " ";
      logical.back().cells.push_back(cell);
    }
    before = 0;
    for (const Cell& cell : logical.back().cells) before += cell.width;
    if (!line.wrapped) {
      logical.emplace_back();
      before = 0;
    }
  }
  columns_ = columns;
  rows_ = rows;
  lines_.clear();
  wrap_pending_ = false;
  for (std::size_t l = 0; l < logical.size(); ++l) {
    lines_.emplace_back();
    int column = 0;
    int offset = 0;
    bool cursor_here = l == cursor_logical;
    bool placed = false;
    for (const Cell& cell : logical[l].cells) {
      if (column + cell.width > columns_) {
        lines_.back().wrapped = true;
        lines_.emplace_back();
        column = 0;
      }
      // The cursor goes to the first glyph at or after its offset; had it been in the middle of a
      // wide glyph, it lands on the one that follows.
      if (cursor_here && !placed && offset >= cursor_offset) {
        cursor_line_ = static_cast<int>(lines_.size()) - 1;
        cursor_column_ = column;
        placed = true;
      }
      lines_.back().cells.resize(static_cast<std::size_t>(columns_));
      lines_.back().cells[static_cast<std::size_t>(column)] = cell;
      column += cell.width;
      offset += cell.width;
    }
    if (cursor_here && !placed) {
      int past = cursor_offset - offset;
      // The cursor stood right after the last glyph and the new row is exactly full, so it gets
      // the pending wrap back instead of an empty row.
      if (past == 0 && column == columns_) {
        cursor_line_ = static_cast<int>(lines_.size()) - 1;
        cursor_column_ = columns_ - 1;
        wrap_pending_ = true;
      } else {
        // The cursor was beyond the text, so rows are added until it fits. With 4 glyphs, an
        // offset of 25 and 10 columns, column becomes 25, then 15, then 5, two rows further down.
        column += past;
        while (column >= columns_) {
          lines_.back().wrapped = true;
          lines_.emplace_back();
          column -= columns_;
        }
        cursor_line_ = static_cast<int>(lines_.size()) - 1;
        cursor_column_ = column;
      }
    }
  }
  // The empty rows below the cursor go; the window keeps its rows.
  while (static_cast<int>(lines_.size()) > cursor_line_ + 1 && lines_.back().cells.empty()) {
    lines_.pop_back();
  }
  while (static_cast<int>(lines_.size()) < rows_) lines_.emplace_back();
  // The cell written last has moved, so its old position must not be used; a mark that comes next
  // starts a cell of its own.
  last_line_ = -1;
  after_joiner_ = false;
}

std::vector<std::string> Screen::window() const {
  std::vector<std::string> rows;
  for (std::size_t i = static_cast<std::size_t>(top()); i < lines_.size(); ++i) {
    std::string row;
    for (const Cell& cell : lines_[i].cells) {
      if (cell.width == 0 && cell.glyph.empty()) continue;
      row += cell.glyph.empty() ? " " : cell.glyph;
    }
    // For a row of nothing but spaces the search gives npos, and npos + 1 is 0, so the whole row
    // is erased.
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

// Includes the rows above the window. Spaces are trimmed only where a line ends, not where it
// wraps. Each row that did not wrap opens a new string, so two such rows give three strings, the
// last one empty.
std::vector<std::string> Screen::lines() const {
  std::vector<std::string> lines(1);
  for (const Line& line : lines_) {
    for (const Cell& cell : line.cells) {
      if (cell.width == 0 && cell.glyph.empty()) continue;
      lines.back() += cell.glyph.empty() ? " " : cell.glyph;
    }
    if (line.wrapped) continue;
    lines.back().erase(lines.back().find_last_not_of(' ') + 1);
    lines.emplace_back();
  }
  lines.back().erase(lines.back().find_last_not_of(' ') + 1);
  return lines;
}

Event typed(const std::string& bytes) {
  Event event{Event::BYTES, bytes};
  return event;
}

// Marks a gap in the input: a read with timeout 0 stops here each time, and any read that waits
// goes on to the next event.
Event later() { return {Event::LATER, ""}; }
// Unlike later, this makes a read with a positive timeout run out its full time.
Event silence() { return {Event::SILENCE, ""}; }

Event pause(int ms) {
  Event event{Event::PAUSE, ""};
  event.number = ms;
  return event;
}
Event answer() { return {Event::ANSWER, ""}; }

// The bytes and the size are not used when the signal is read, but by deliver, as what happens
// while the program is stopped. Columns of 0 leave the size alone.
Event signal(int number, SignalAction action, const std::string& shell_writes, int columns,
             int rows) {
  Event event{Event::SIGNAL, shell_writes};
  event.number = number;
  event.action = action;
  event.columns = columns;
  event.rows = rows;
  return event;
}

Event resized(int columns, int rows) {
  Event event{Event::RESIZE, ""};
  event.columns = columns;
  event.rows = rows;
  return event;
}

ScriptedTerminal::ScriptedTerminal(int columns, int rows, bool utf8)
    : screen(columns, rows, utf8, test_width), stop_(silence()) {
  if (utf8) rules_ = utf8_rules();
}

void ScriptedTerminal::use_rules(const TextRules& rules) { rules_ = rules; }

void ScriptedTerminal::add(const std::vector<Event>& events) {
  events_.insert(events_.end(), events.begin(), events.end());
}

// The first event may have been read in part, so only what follows taken counts. Each ANSWER event
// still in the queue is matched in order with one waiting answer.
std::string ScriptedTerminal::unread() const {
  std::string bytes;
  std::size_t answers = 0;
  for (const Event& event : events_) {
    if (event.kind == Event::BYTES) bytes += event.bytes.substr(event.taken);
    if (event.kind == Event::ANSWER) bytes += screen.answer(answers++);
  }
  return bytes;
}

// Only input goes; signals, resizes and waits stay in their order.
void ScriptedTerminal::drop_unread() {
  std::deque<Event> kept;
  for (const Event& event : events_) {
    if (event.kind == Event::ANSWER) screen.forget_answer();
    if (event.kind != Event::BYTES && event.kind != Event::ANSWER) kept.push_back(event);
  }
  events_.swap(kept);
}

void ScriptedTerminal::begin_editing() {
  editing = true;
  // Going through write puts the mode into the log and sets bracketed_paste on the screen as well.
  write("\x1b[?2004h", 8);
}

void ScriptedTerminal::end_editing() {
  // A second call writes nothing, so the mode is switched off once for each time editing began.
  if (!editing) return;
  write("\x1b[?2004l", 8);
  editing = false;
}

// Timeout 0 is a look, a positive one a limited wait, a negative one a wait for ever. Events are
// taken from the front until one gives a result; those that give none go on with the loop.
TerminalInput ScriptedTerminal::read(unsigned char* bytes, std::size_t most, int timeout_ms) {
  if (ended) return {TerminalInput::END, 0, 0, SignalAction::END};
  if (!editing) complaints.push_back("read while the terminal is given back");
  ++reads;
  // After a finished step one look finds nothing, so two steps in a row do not seem to have
  // arrived together. A read that waits goes straight on to the next step.
  if (between_steps_ && timeout_ms == 0) {
    between_steps_ = false;
    return {TerminalInput::TIMEOUT, 0, 0, SignalAction::END};
  }
  between_steps_ = false;
  while (!events_.empty()) {
    Event& event = events_.front();
    switch (event.kind) {
      case Event::BYTES: {
        // An event longer than the buffer stays in front and is read in pieces: 10 bytes with room
        // for 4 come as 4, 4 and 2.
        std::size_t count = std::min(most, event.bytes.size() - event.taken);
        std::memcpy(bytes, event.bytes.data() + event.taken, count);
        event.taken += count;
        if (event.taken == event.bytes.size()) {
          events_.pop_front();
          between_steps_ = true;
        }
        if (count == 0) continue;
        bytes_read += count;
        return {TerminalInput::BYTES, count, 0, SignalAction::END};
      }
      case Event::LATER:
        if (timeout_ms == 0) return {TerminalInput::TIMEOUT, 0, 0, SignalAction::END};
        events_.pop_front();
        continue;
      case Event::SILENCE:
        // A look at what is there now sees nothing, and the time has not
        // passed yet; a wait for ever sees it pass.
        if (timeout_ms == 0) return {TerminalInput::TIMEOUT, 0, 0, SignalAction::END};
        events_.pop_front();
        if (timeout_ms > 0) {
          now += timeout_ms;
          return {TerminalInput::TIMEOUT, 0, 0, SignalAction::END};
        }
        continue;
      case Event::PAUSE:
        // A pause is used up by several reads. With 500 ms and a timeout of 200, two reads time
        // out and leave 300, then 100; the third lets the last 100 pass and goes on to the next
        // event.
        if (timeout_ms >= 0 && timeout_ms < event.number) {
          now += timeout_ms;
          event.number -= timeout_ms;
          return {TerminalInput::TIMEOUT, 0, 0, SignalAction::END};
        }
        now += event.number;
        events_.pop_front();
        continue;
      case Event::ANSWER:
        // Nothing was asked yet: a look sees nothing.
        if (screen.answer().empty() && timeout_ms == 0) {
          return {TerminalInput::TIMEOUT, 0, 0, SignalAction::END};
        }
        if (screen.answer().empty() && strict) {
          complaints.push_back("an answer where nothing was asked");
        }
        // The event turns into BYTES in place, and the next round of the loop reads it like typed
        // input, in pieces if need be.
        event = typed(screen.answer());
        screen.forget_answer();
        if (event.bytes.empty()) events_.pop_front();
        continue;
      case Event::SIGNAL: {
        TerminalInput input{TerminalInput::SIGNAL, 0, event.number, event.action};
        // Kept for deliver, and copied before pop_front, which destroys what event refers to.
        stop_ = event;
        events_.pop_front();
        between_steps_ = true;
        return input;
      }
      case Event::RESIZE:
        ++resizes;
        // The screen has its new layout before the caller hears of the change, so a redraw in
        // response already meets the new size.
        screen.resize(event.columns, event.rows);
        events_.pop_front();
        between_steps_ = true;
        return {TerminalInput::SIGNAL, 0, 28, SignalAction::RESIZE};
    }
  }
  // The script is over: nothing more comes, and waiting for ever ends it.
  if (timeout_ms >= 0) return {TerminalInput::TIMEOUT, 0, 0, SignalAction::END};
  return {TerminalInput::END, 0, 0, SignalAction::END};
}

void ScriptedTerminal::write(const char* data, std::size_t length) {
  written.append(data, length);
  screen.write(std::string(data, length));
}

// To be called after read returned the signal and end_editing gave the terminal back; otherwise a
// complaint is recorded, and the signal is still delivered.
void ScriptedTerminal::deliver(int signal, SignalAction action) {
  if (editing) {
    complaints.push_back("signal " + std::to_string(signal) +
                         " delivered with the terminal not given back");
  }
  delivered.push_back(signal);
  if (action == SignalAction::END) {
    // From here on read returns END at once, whatever the script still holds.
    ended = true;
    return;
  }
  // Stopped: the shell writes, the window may change; then fg.
  screen.write(stop_.bytes);
  if (stop_.columns > 0) screen.resize(stop_.columns, stop_.rows > 0 ? stop_.rows : screen.rows());
}

}  // namespace druv
