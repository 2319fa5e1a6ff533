#include "editor/line_editor.h"

#include <cstring>

#include "base/bounded_string.h"
#include "platform/terminal_sequences.h"

namespace druv {

namespace {

// A terminal that does not answer where its cursor is leaves the prompt
// at the left edge after this long.
constexpr int CURSOR_ANSWER_MS = 100;
// A paste whose end mark does not come within this long ends there.
constexpr int PASTE_SILENCE_MS = 1000;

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
  size_ = terminal_.size();  // the window may have changed size while its answer was awaited
  draw();
  out_.flush();
  Step step = edit(kind);
  if (step == Step::ENDED) {
    if (dirty_) draw();  // keys of the last burst may have emptied the line
    end();
    deliver_held_signal();
    return LineReadResult::END;
  }
  move_below_line();
  end();
  deliver_held_signal();
  remember(kind);
  std::memcpy(line.text, line_.text(), line_.length());
  line.text[line_.length()] = '\n';
  line.length = line_.length() + 1;
  line.too_long = too_long_ || line_.dropped();
  return LineReadResult::LINE;
}

void LineEditor::start(const LinePrompt& prompt, LineKind kind, int limit) {
  prompt_ = prompt.text;
  prompt_length_ = prompt.length;
  rules_ = terminal_.text_rules();
  reader_.set_utf8(rules_.utf8);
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
  too_long_ = false;
  drawing_ = Drawing{};
  dirty_ = false;
  tab_lists_ = false;
}

// Takes what comes until the line is given or the input ends.  A pasted
// line goes in after what was typed before its paste.
LineEditor::Step LineEditor::edit(LineKind kind) {
  Step step = Step::GOING;
  while (step == Step::GOING) {
    if (!pasted_.empty() && !reader_.has_queued()) {
      step = take_pasted_line();
    } else {
      Token token = reader_.next(dirty_ ? 0 : -1);
      if (token.kind == TokenKind::TIMEOUT) {
        draw();  // nothing more waits: the screen shows the line as it is
      } else {
        step = take_token(token, kind);
      }
    }
    out_.flush();
  }
  return step;
}

// The column the prompt starts in, after a program wrote to the screen.
// With something typed ahead the terminal is not asked: its answer would
// come after all of it, and what follows this prompt's line may be a
// program's input, to be left unread.  The prompt then starts at the left
// edge, as the typed-ahead line's echo ended there.
int LineEditor::find_column() {
  if (reader_.input_waits()) return 0;
  return ask_column();
}

// Asks the terminal where its cursor is, for the column the prompt starts
// in.  A cursor that waits at the end of a full row, after another
// program's text, starts the line below it.  A terminal that does not
// answer leaves the prompt at the left edge.
int LineEditor::ask_column() {
  int column = ask_cursor_column();
  if (column < size_.columns) return column > 0 ? column - 1 : 0;
  out_.write(NEXT_ROW);
  return 0;
}

// The column the terminal's cursor is in, counted from 1; 0 when the
// terminal does not answer in time.  What comes before the answer is kept.
int LineEditor::ask_cursor_column() {
  out_.flush();
  if (!reader_.ask_cursor()) return 0;
  return await_answer(CURSOR_ANSWER_MS) == TerminalReader::Await::ANSWERED
             ? reader_.answered_column()
             : 0;
}

// Waits up to TIMEOUT_MS for the answers owed; a paste that begins
// meanwhile is read whole, its time not counted.
TerminalReader::Await LineEditor::await_answer(int timeout_ms) {
  for (;;) {
    TerminalReader::Await result = reader_.await_answer(timeout_ms);
    if (result != TerminalReader::Await::PASTE) return result;
    read_paste();
  }
}

// Before the terminal is given back to a program or the shell, the answer
// still owed is taken, so that none of them reads it, for as long as it is
// worth waiting for; one that does not come by then is its own when it
// comes, but the terminal is asked no more until then.
void LineEditor::settle() {
  if (!reader_.awaits_answer() || reader_.in_paste()) return;
  int left = reader_.answer_time_left();
  settling_ = true;
  if (left == 0 || await_answer(left) == TerminalReader::Await::SILENCE) reader_.stop_asking();
  settling_ = false;
}

LineEditor::Step LineEditor::take_token(const Token& token, LineKind kind) {
  switch (token.kind) {
    case TokenKind::SIGNAL: take_signal(token.signal, token.action); return Step::GOING;
    case TokenKind::END: return Step::ENDED;
    case TokenKind::PASTE_START: read_paste(); return Step::GOING;
    default: return take_key(key_of(token), kind);
  }
}

LineEditor::Step LineEditor::take_key(KeyPress key, LineKind kind) {
  if (key.key != Key::TAB) tab_lists_ = false;
  EditOutcome outcome = line_.apply(key);
  if (outcome.complete) complete(kind);
  if (outcome.bell) out_.write(BELL);
  if (outcome.changed) dirty_ = true;
  if (outcome.done) return Step::DONE;
  return outcome.end_of_input ? Step::ENDED : Step::GOING;
}

// Reads the paste whose start mark came, through its end mark, into its
// lines.
void LineEditor::read_paste() {
  PasteReader paste(pasted_);
  for (;;) {
    Token token = reader_.next_pasted(PASTE_SILENCE_MS);
    if (token.kind == TokenKind::TEXT) {
      paste.take(token.bytes, token.length);
      continue;
    }
    if (token.kind == TokenKind::SIGNAL) {
      // What the signal drew goes out before more is read: a resize that
      // comes next must find it on the screen, not after it.
      take_signal(token.signal, token.action);
      out_.flush();
      continue;
    }
    if (token.kind != TokenKind::PASTE_END) reader_.end_paste();  // what came is the paste
    break;
  }
  paste_dropped_ = paste_dropped_ || paste.dropped();
}

// The next pasted line goes into the line at the cursor, as text; with its
// line end it is the line given.  The bell rings once if some of the
// paste was dropped, or the line grew past its limit or its room.
LineEditor::Step LineEditor::take_pasted_line() {
  PastedLines::Line pasted = pasted_.take();
  EditOutcome outcome = line_.paste(pasted.text, pasted.length);
  if (outcome.bell || paste_dropped_) out_.write(BELL);
  paste_dropped_ = false;
  too_long_ = too_long_ || pasted.too_long;
  dirty_ = true;
  return pasted.whole ? Step::DONE : Step::GOING;
}

void LineEditor::take_signal(int number, SignalAction action) {
  if (settling_) {
    // The line is given: the signal acts once the terminal is given back.
    reader_.hold_signal(number, action);
    return;
  }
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
      drawing_ = Drawing{};
      start_column_ = find_column();
      size_ = terminal_.size();
      draw();
      return;
    case SignalAction::CONTINUE:
      begin();
      take_new_size();
      return;
    case SignalAction::RESIZE: take_new_size(); return;
  }
}

// A signal that came while the line given was settled: one that ends or
// stops DRUV acts now, with the terminal given back; one that asks for a
// redraw has nothing left to redraw.
void LineEditor::deliver_held_signal() {
  const Token* held = reader_.held_signal();
  if (held == nullptr) return;
  int number = held->signal;
  SignalAction action = held->action;
  reader_.drop_held_signal();
  if (action == SignalAction::END || action == SignalAction::STOP)
    terminal_.deliver(number, action);
}

// The terminal has laid out again the rows it shows for its new width:
// where they and the cursor are now follows from what was drawn.  A
// drawing that filled the window, or fills it now, is not followed: the
// rows around it are not known, and it starts again below them.
void LineEditor::take_new_size() {
  size_ = terminal_.size();
  if (!drawing_.tall) {
    if (start_column_ > 0) find_start_again();
    reflow(drawing_, shown(), shown_cursor_, size_.rows);
  }
  if (drawing_.tall) {
    start_below(out_, shown(), shown_cursor_, drawing_);
    start_column_ = 0;
  }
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
    ScreenSpot spot = reflowed_cursor(drawing_, line, shown_cursor_);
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

// What was drawn goes out before an answer is waited for: the window may
// change size meanwhile.
void LineEditor::end() {
  out_.flush();
  settle();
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
