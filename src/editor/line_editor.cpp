#include "editor/line_editor.h"

#include <cstring>

#include "platform/platform.h"

namespace druv {

namespace {

// The terminal sequences of the editor itself (the drawing has its own).
constexpr char ASK_CURSOR[] = "\x1b[6n";    // answered with ESC [ ROW ; COLUMN R
constexpr char BELL[] = "\a";
constexpr int CURSOR_ANSWER_MS = 100;
constexpr unsigned char ESC = 0x1B;

std::uint64_t hash_of(const char* text, std::size_t length) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (std::size_t i = 0; i < length; ++i) {
    hash = (hash ^ static_cast<unsigned char>(text[i])) * 1099511628211ull;
  }
  return hash;
}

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

LineReadResult LineEditor::read_line(LineKind kind, int limit, ConsoleLine& line) {
  if (!history_loaded_) {
    terminal_.load_history(*this);
    history_loaded_ = true;
  }
  int column = terminal_.take_prompt(prompt_);
  prompt_length_ = std::strlen(prompt_);
  start(kind, limit);
  begin();
  start_column_ = column >= 0 ? column : probe_column();
  cursor_row_ = 0;
  draw();
  out_.flush();
  Step step = Step::GOING;
  while (step == Step::GOING) {
    step = take_input(kind);
    if (dirty_ && step == Step::GOING && !input_pending()) draw();
    out_.flush();
  }
  if (step == Step::ENDED) {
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

void LineEditor::line(const char* text, std::size_t length) {
  histories_[static_cast<int>(LineKind::COMMAND)].add(text, length);
}

void LineEditor::start(LineKind kind, int limit) {
  rules_ = terminal_.text_rules();
  decoder_.start_line(rules_.utf8);
  width_ = terminal_.columns();
  int index = static_cast<int>(kind);
  LineSetting setting;
  setting.rules = rules_;
  setting.template_text = templates_[index];
  setting.template_length = template_lengths_[index];
  setting.history = kind == LineKind::KEY ? nullptr : &histories_[index];
  setting.warn_after = limit > 0 ? static_cast<std::size_t>(limit) : 0;
  setting.completes = kind != LineKind::KEY;
  line_.start(setting);
  listed_ = Snapshot{};
}

LineEditor::Step LineEditor::take_input(LineKind kind) {
  TerminalInput input = next_input(decoder_.waits_for_sequence() ? ESCAPE_SEQUENCE_MS : -1);
  switch (input.kind) {
    case TerminalInput::BYTE: {
      KeyPress keys[2];
      int count = decoder_.take(input.byte, keys);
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

LineEditor::Step LineEditor::take_key(const KeyPress& key, LineKind kind) {
  EditOutcome outcome = line_.apply(key);
  if (outcome.complete) complete(kind);
  if (outcome.bell) out_.write(BELL);
  if (outcome.changed) dirty_ = true;
  if (outcome.done) return Step::DONE;
  return outcome.end_of_input ? Step::ENDED : Step::GOING;
}

void LineEditor::take_signal(int number, SignalAction action) {
  switch (action) {
    case SignalAction::END:
    case SignalAction::STOP:
      // The shell's word on the signal starts a line of its own.
      if (line_.length() > 0) move_below_line();
      end();
      terminal_.deliver(number, action);
      // Continued: the shell has written below the line; it starts afresh.
      begin();
      start_column_ = probe_column();
      cursor_row_ = 0;
      draw();
      return;
    case SignalAction::CONTINUE:
      begin();
      draw();
      return;
    case SignalAction::RESIZE: {
      // The terminal lays the rows out again for the new width.
      width_ = terminal_.columns();
      cursor_row_ = spot_of(drawn(), line_.cursor()).row;
      draw();
      return;
    }
  }
}

// A signal held while the cursor was asked for comes first: the line may
// end with the keys kept.
TerminalInput LineEditor::next_input(int timeout_ms) {
  if (signal_held_) {
    signal_held_ = false;
    return held_signal_;
  }
  if (queue_start_ < queue_end_) {
    return {TerminalInput::BYTE, queue_[queue_start_++], 0, SignalAction::END};
  }
  return terminal_.read(timeout_ms);
}

bool LineEditor::input_pending() {
  return queue_start_ < queue_end_ || signal_held_ || terminal_.input_pending();
}

// Asks the terminal where its cursor is, when a program has written since
// DRUV last ended a line.  Keys typed meanwhile are kept for the line; a
// terminal that does not answer leaves the prompt at the left edge.
int LineEditor::probe_column() {
  queue_start_ = queue_end_ = 0;
  out_.write(ASK_CURSOR);
  out_.flush();
  // Matches ESC [ ROW ; COLUMN R: PART 0 the Esc, 1 the '[', 2 the row, 3 the column.
  int part = 0;
  int column = 0;
  std::size_t answer_start = 0;
  while (queue_end_ < QUEUE_ROOM) {
    TerminalInput input = terminal_.read(CURSOR_ANSWER_MS);
    if (input.kind == TerminalInput::SIGNAL) {
      held_signal_ = input;
      signal_held_ = true;
      break;
    }
    if (input.kind != TerminalInput::BYTE) break;
    unsigned char byte = input.byte;
    queue_[queue_end_++] = byte;
    bool digit = byte >= '0' && byte <= '9';
    if (part == 0 && byte == ESC) {
      part = 1;
      answer_start = queue_end_ - 1;
    } else if (part == 1 && byte == '[') {
      part = 2;
    } else if (part == 2 && (digit || byte == ';')) {
      if (byte == ';') part = 3;
    } else if (part == 3 && digit) {
      column = column * 10 + (byte - '0');
    } else if (part == 3 && byte == 'R') {
      queue_end_ = answer_start;  // the answer is no key
      return column > 0 && column <= width_ ? column - 1 : 0;
    } else {
      part = byte == ESC ? 1 : 0;  // a key typed ahead of the answer
      answer_start = queue_end_ - 1;
      column = 0;
    }
  }
  return 0;
}

void LineEditor::complete(LineKind kind) {
  completion_.find(terminal_, rules_, line_.text(), line_.cursor(), kind == LineKind::COMMAND);
  if (completion_.none()) {
    out_.write(BELL);
    listed_ = Snapshot{};
    return;
  }
  std::size_t length = 0;
  const char* text = completion_.replacement(&length);
  std::size_t start = completion_.word_start();
  bool same = length == line_.cursor() - start && std::memcmp(text, line_.text() + start, length) == 0;
  if (!same) {
    EditOutcome outcome = line_.replace_before_cursor(start, text, length);
    if (outcome.bell) out_.write(BELL);
    dirty_ = true;
    // Where the names part, the next Tab lists them, as in the shells.
    listed_ = completion_.parts() ? snapshot() : Snapshot{};
    return;
  }
  if (snapshot() == listed_) {
    show_names();
    return;
  }
  listed_ = snapshot();
  out_.write(BELL);
}

// The names below the line, then the prompt and the line again under them.
void LineEditor::show_names() {
  move_below_line();
  completion_.list(out_, width_);
  start_column_ = 0;
  cursor_row_ = 0;
  draw();
}

DrawnLine LineEditor::drawn() const {
  return {prompt_, prompt_length_, line_.text(), line_.length(), rules_, start_column_, width_};
}

void LineEditor::draw() {
  cursor_row_ = redraw(out_, drawn(), cursor_row_, line_.cursor());
  dirty_ = false;
}

// The newline that ends the line: the cursor on the row below its end.
void LineEditor::move_below_line() {
  if (dirty_ || line_.cursor() != line_.length()) {
    cursor_row_ = redraw(out_, drawn(), cursor_row_, line_.length());
  }
  move_below(out_, drawn(), cursor_row_);
  cursor_row_ = 0;
}

void LineEditor::begin() { terminal_.begin_editing(); }

void LineEditor::end() {
  out_.flush();
  terminal_.end_editing();
}

// The line given becomes the template of its kind and joins its history;
// an R line also the history file.  Empty lines join nothing.
void LineEditor::remember(LineKind kind) {
  std::size_t length = line_.length();
  if (length == 0) return;
  int index = static_cast<int>(kind);
  std::memcpy(templates_[index], line_.text(), length);
  template_lengths_[index] = length;
  if (kind == LineKind::KEY) return;
  bool added = histories_[index].add(line_.text(), length);
  if (added && kind == LineKind::COMMAND) terminal_.save_history(line_.text(), length);
}

LineEditor::Snapshot LineEditor::snapshot() const {
  return {hash_of(line_.text(), line_.length()), line_.length(), line_.cursor(), true};
}

LineReader* terminal_line_editor() {
  Terminal* terminal = platform().terminal();
  if (terminal == nullptr) return nullptr;
  static LineEditor editor(*terminal);
  return &editor;
}

}  // namespace druv
