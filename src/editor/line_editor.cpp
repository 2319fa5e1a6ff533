#include "editor/line_editor.h"

#include <cstring>

#include "base/bounded_string.h"

namespace druv {

namespace {

// The terminal sequences of the editor itself (the drawing has its own).
constexpr char ASK_CURSOR[] = "\x1b[6n";  // answered with ESC [ ROW ; COLUMN R
constexpr char BELL[] = "\a";
constexpr char NEXT_ROW[] = "\r\n";
constexpr unsigned char ESC = 0x1B;
// A terminal that does not answer where its cursor is leaves the prompt
// at the left edge after this long.
constexpr int CURSOR_ANSWER_MS = 100;
// A paste whose end mark does not come within this long ends there.
constexpr int PASTE_SILENCE_MS = 1000;
constexpr std::size_t MOST_PASTE_READ = 8;  // more than a paste reader's room

}  // namespace

void LineEditor::Writer::write(const char* data, std::size_t length) {
  while (length > 0) {
    if (used_ == sizeof data_) flush();
    std::size_t part = length < sizeof data_ - used_ ? length : sizeof data_ - used_;
    std::memcpy(data_ + used_, data, part);
    used_ += part;
    data += part;
    length -= part;
  }
}

void LineEditor::Writer::flush() {
  if (used_ > 0) terminal_.write(data_, used_);
  used_ = 0;
}

LineEditor::LineEditor(Terminal& terminal, const EditorServices& services)
    : terminal_(terminal), files_(services.files), history_file_(services.history) {
  has_home_ = services.home != nullptr && copy_string(home_, services.home);
}

LineReadResult LineEditor::read_line(const LinePrompt& prompt, LineKind kind, int limit,
                                     ConsoleLine& line) {
  if (!history_loaded_) {
    histories_[static_cast<int>(LineKind::COMMAND)].keep_in(history_file_);
    history_loaded_ = true;
  }
  start(prompt, kind, limit);
  begin();
  start_column_ = prompt.column >= 0 ? prompt.column : find_column();
  // A line pasted before this prompt came is its line.
  Step step = pasted_.empty() ? Step::GOING : take_pasted_line(false);
  draw();
  out_.flush();
  while (step == Step::GOING) {
    bool sequence = decoder_.waits_for_sequence();
    unsigned char byte = 0;
    TerminalInput input = next_input(&byte, 1, sequence ? ESCAPE_SEQUENCE_MS : dirty_ ? 0 : -1);
    if (input.kind == TerminalInput::TIMEOUT && !sequence) {
      draw();  // nothing more waits: the screen shows the line as it is
    } else {
      step = take_input(input, byte, kind);
    }
    out_.flush();
  }
  if (step == Step::ENDED) {
    if (dirty_) draw();  // keys of the last burst may have emptied the line
    end();
    return LineReadResult::END;
  }
  move_below_line();
  end();
  remember(kind);
  std::memcpy(line.text, line_.text(), line_.length());
  line.text[line_.length()] = '\n';
  line.length = line_.length() + 1;
  return LineReadResult::LINE;
}

void LineEditor::start(const LinePrompt& prompt, LineKind kind, int limit) {
  prompt_ = prompt.text;
  prompt_length_ = prompt.length;
  rules_ = terminal_.text_rules();
  decoder_.start_line(rules_.utf8);
  size_ = terminal_.size();
  int index = static_cast<int>(kind);
  LineSetting setting;
  setting.rules = rules_;
  setting.template_text = templates_[index];
  setting.template_length = template_lengths_[index];
  setting.history = kind == LineKind::KEY ? nullptr : &histories_[index];
  setting.warn_after = limit > 0 ? static_cast<std::size_t>(limit) : 0;
  setting.completes = kind != LineKind::KEY;
  line_.start(setting);
  drawing_ = Drawing{};
  dirty_ = false;
  tab_lists_ = false;
}

// The column the prompt starts in, after a program wrote to the screen.
// With something typed ahead the terminal is not asked: its answer would
// come after all of it, and what follows this prompt's line may be a
// program's input, to be left unread.  The prompt then starts at the left
// edge, as the typed-ahead line's echo ended there.
int LineEditor::find_column() {
  if (!typed_.empty()) return 0;
  unsigned char byte = 0;
  TerminalInput input = terminal_.read(&byte, 1, 0);
  if (input.kind == TerminalInput::BYTES) {
    typed_.add(byte);
    return 0;
  }
  if (input.kind == TerminalInput::SIGNAL) {
    held_signal_ = input;
    signal_held_ = true;
    return 0;
  }
  return ask_column();
}

// Asks the terminal where its cursor is, for the column the prompt starts
// in.  Every byte that comes before the answer is kept, in order, for this
// prompt and the next; the answer is taken out wherever it lands.  A
// cursor that waits at the end of a full row, after another program's
// text, starts the line below it.  A terminal that does not answer leaves
// the prompt at the left edge, and its late answer is no key.
int LineEditor::ask_column() {
  int column = ask_cursor_column();
  if (column < size_.columns) return column > 0 ? column - 1 : 0;
  out_.write(NEXT_ROW);
  return 0;
}

// The column the terminal's cursor is in, counted from 1; 0 when the
// terminal does not answer.  What comes before the answer is kept.  The
// terminal answers in the order it was asked: late answers to questions
// asked before come first, and the last before a silence is this one's.
int LineEditor::ask_cursor_column() {
  out_.write(ASK_CURSOR);
  out_.flush();
  ++answers_owed_;
  int found = 0;
  unsigned char held[16];
  std::size_t held_length = 0;
  while (!typed_.full()) {
    unsigned char byte = 0;
    TerminalInput input = terminal_.read(&byte, 1, CURSOR_ANSWER_MS);
    if (input.kind == TerminalInput::SIGNAL) {
      held_signal_ = input;
      signal_held_ = true;
      return found;
    }
    if (input.kind == TerminalInput::TIMEOUT && found > 0) {
      answers_owed_ = 0;  // those still owed were read by a program
      return found;
    }
    if (input.kind != TerminalInput::BYTES) break;
    typed_.add(byte);
    if (byte == ESC) held_length = 0;
    if (held_length == 0 && byte != ESC) continue;
    held[held_length++] = byte;
    int column = 0;
    CursorAnswer answer = match_cursor_answer(held, held_length, &column);
    if (answer == CursorAnswer::WHOLE) {
      typed_.drop_last(held_length);
      held_length = 0;
      found = column;
      if (--answers_owed_ == 0) return found;
      continue;
    }
    if (answer == CursorAnswer::NO || held_length == sizeof held) held_length = 0;
  }
  return found;
}

// A signal held while the cursor was asked for comes first, then what was
// typed ahead, then the terminal.
TerminalInput LineEditor::next_input(unsigned char* bytes, std::size_t most, int timeout_ms) {
  if (signal_held_) {
    signal_held_ = false;
    return held_signal_;
  }
  if (!typed_.empty()) {
    return {TerminalInput::BYTES, typed_.take(bytes, most), 0, SignalAction::END};
  }
  return terminal_.read(bytes, most, timeout_ms);
}

LineEditor::Step LineEditor::take_input(const TerminalInput& input, unsigned char byte,
                                        LineKind kind) {
  switch (input.kind) {
    case TerminalInput::BYTES: {
      KeyPress keys[2];
      int count = decoder_.take(byte, keys);
      for (int i = 0; i < count; ++i) {
        Step step = take_key(keys[i], kind);
        if (step != Step::GOING) return step;
      }
      return Step::GOING;
    }
    case TerminalInput::TIMEOUT: return take_key(decoder_.take_timeout(), kind);
    case TerminalInput::END: return Step::ENDED;
    case TerminalInput::SIGNAL: take_signal(input.number, input.action); return Step::GOING;
  }
  return Step::GOING;
}

LineEditor::Step LineEditor::take_key(KeyPress key, LineKind kind) {
  if (key.key != Key::TAB) tab_lists_ = false;
  if (key.key == Key::PASTE_START) return take_paste();
  if (key.key == Key::CURSOR_REPORT) {
    if (answers_owed_ > 0) {
      --answers_owed_;  // an answer that came late: no key
      return Step::GOING;
    }
    key.key = Key::F3;  // Shift-F3, as xterm sends it
  }
  EditOutcome outcome = line_.apply(key);
  if (outcome.complete) complete(kind);
  if (outcome.bell) out_.write(BELL);
  if (outcome.changed) dirty_ = true;
  if (outcome.done) return Step::DONE;
  return outcome.end_of_input ? Step::ENDED : Step::GOING;
}

// Reads the paste whose start mark came, through its end mark, a few
// bytes at a time so that nothing typed after it is read with it.
LineEditor::Step LineEditor::take_paste() {
  PasteReader reader(pasted_, answers_owed_ > 0);
  for (bool ended = false; !ended;) {
    unsigned char bytes[MOST_PASTE_READ];
    std::size_t most = reader.room() < sizeof bytes ? reader.room() : sizeof bytes;
    TerminalInput input = next_input(bytes, most, PASTE_SILENCE_MS);
    if (input.kind == TerminalInput::SIGNAL) {
      take_signal(input.number, input.action);
      continue;
    }
    if (input.kind != TerminalInput::BYTES) {
      reader.finish();
      break;
    }
    for (std::size_t i = 0; i < input.count && !ended; ++i) ended = reader.take(bytes[i]);
  }
  if (reader.answer_taken()) --answers_owed_;
  return take_pasted_line(reader.dropped());
}

// The next pasted line goes into the line at the cursor, as text; with its
// line end it is the line given.  The bell rings once if DROPPED, some of
// the paste was dropped, or the line grew past its limit or its room.
LineEditor::Step LineEditor::take_pasted_line(bool dropped) {
  const char* text = nullptr;
  std::size_t length = 0;
  bool whole = false;
  pasted_.take(&text, &length, &whole);
  EditOutcome outcome = line_.paste(text, length);
  if (outcome.bell || dropped) out_.write(BELL);
  dirty_ = true;
  return whole ? Step::DONE : Step::GOING;
}

void LineEditor::take_signal(int number, SignalAction action) {
  switch (action) {
    case SignalAction::END:
    case SignalAction::STOP:
      // The shell's word on the signal starts a line of its own.
      if (line_.length() > 0) move_below_line();
      end();
      terminal_.deliver(number, action);
      if (action == SignalAction::END) return;  // DRUV has ended: nothing comes back
      // Continued: the shell has written below the line, and the window
      // may have changed size while DRUV was stopped.
      begin();
      size_ = terminal_.size();
      drawing_ = Drawing{};
      start_column_ = find_column();
      draw();
      return;
    case SignalAction::CONTINUE:
      begin();
      take_new_size();
      return;
    case SignalAction::RESIZE: take_new_size(); return;
  }
}

// The terminal has laid out again the rows it shows for its new width:
// where they and the cursor are now follows from what was drawn.
void LineEditor::take_new_size() {
  size_ = terminal_.size();
  if (start_column_ > 0) find_start_again();
  reflow(drawing_, shown(), shown_cursor_, size_.rows);
  dirty_ = true;
}

// A prompt that starts mid-row follows another program's text, which the
// terminal has laid out again with the line: it may have run over more
// rows than the one the prompt started in.  Where the prompt starts now
// follows from the column the terminal's cursor is in.
void LineEditor::find_start_again() {
  int answer = ask_cursor_column();
  if (answer == 0 || drawing_.last_row < 0) return;
  int last = size_.columns - 1;  // a cursor that waits to wrap may be told in the last column
  int cursor = answer - 1 < last ? answer - 1 : last;
  DrawnLine line = shown();
  for (line.start_column = 0; line.start_column < size_.columns; ++line.start_column) {
    ScreenSpot spot = shown_cursor_ < line.length ? spot_of(line, shown_cursor_) : end_of(line);
    if ((spot.column < last ? spot.column : last) == cursor) {
      start_column_ = line.start_column;
      return;
    }
  }
}

void LineEditor::complete(LineKind kind) {
  completion_.find(files_, has_home_ ? home_ : nullptr, rules_, line_.text(), line_.cursor(),
                   kind == LineKind::COMMAND);
  if (completion_.none()) {
    out_.write(BELL);
    tab_lists_ = false;
    return;
  }
  std::size_t length = 0;
  const char* text = completion_.replacement(&length);
  std::size_t start = completion_.word_start();
  bool same =
      length == line_.cursor() - start && std::memcmp(text, line_.text() + start, length) == 0;
  if (!same) {
    EditOutcome outcome = line_.replace_before_cursor(start, text, length);
    if (outcome.bell) out_.write(BELL);
    dirty_ = true;
    // Where the names part, the next Tab lists them, as in the shells.
    tab_lists_ = completion_.parts();
    return;
  }
  if (tab_lists_) {
    show_names();
    return;
  }
  tab_lists_ = true;
  out_.write(BELL);
}

// The names below the line, then the prompt and the line again under them.
void LineEditor::show_names() {
  move_below_line();
  completion_.list(out_, size_.columns);
  start_column_ = 0;
  draw();
}

DrawnLine LineEditor::drawn() const {
  return {prompt_, prompt_length_, line_.text(), line_.length(),
          rules_,  start_column_,  size_.columns};
}

DrawnLine LineEditor::shown() const {
  return {prompt_, prompt_length_, shown_text_,  shown_length_,
          rules_,  start_column_,  size_.columns};
}

void LineEditor::draw() {
  redraw(out_, drawn(), line_.cursor(), size_.rows, drawing_);
  std::memcpy(shown_text_, line_.text(), line_.length());
  shown_length_ = line_.length();
  shown_cursor_ = line_.cursor();
  dirty_ = false;
}

// The newline that ends the line: the cursor on the row below its end,
// once the screen shows the line as it is given.
void LineEditor::move_below_line() {
  if (dirty_ || line_.cursor() != line_.length()) {
    redraw(out_, drawn(), line_.length(), size_.rows, drawing_);
    dirty_ = false;
  }
  move_below(out_, drawn(), size_.rows, drawing_);
  shown_length_ = 0;
  shown_cursor_ = 0;
}

void LineEditor::begin() { terminal_.begin_editing(); }

void LineEditor::end() {
  out_.flush();
  terminal_.end_editing();
}

// The line given becomes the template of its kind and joins its history
// (an R line also the history file), if the history keeps it.
void LineEditor::remember(LineKind kind) {
  std::size_t length = line_.length();
  if (length == 0) return;
  int index = static_cast<int>(kind);
  std::memcpy(templates_[index], line_.text(), length);
  template_lengths_[index] = length;
  if (kind != LineKind::KEY) histories_[index].add(line_.text(), length);
}

}  // namespace druv
