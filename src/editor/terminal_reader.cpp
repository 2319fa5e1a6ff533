#include "editor/terminal_reader.h"

#include <cstring>

#include "editor/edit_text.h"
#include "platform/terminal_sequences.h"

namespace druv {

namespace {

constexpr unsigned char ESC = 0x1B;
constexpr unsigned char BELL_BYTE = 0x07;
constexpr unsigned char CANCEL = 0x18;
constexpr unsigned char SUBSTITUTE = 0x1A;
constexpr int MOUSE_REPORT_BYTES = 3;
constexpr int PASTE_START_NUMBER = 200;
constexpr char PASTE_END_MARK[] = "\x1b[201~";
constexpr std::size_t PASTE_END_LENGTH = sizeof PASTE_END_MARK - 1;
// A cursor answer inside a paste is looked for up to this many digits a number.
constexpr std::size_t MOST_ANSWER_DIGITS = 10;

bool is_digit(unsigned char byte) { return byte >= '0' && byte <= '9'; }
bool is_parameter(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }
bool is_final(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }
bool is_private_marker(unsigned char byte) { return byte >= '<' && byte <= '?'; }

// The strings a terminal sends as replies, after the Esc: OSC, DCS, APC,
// PM and SOS.
bool starts_string(unsigned char byte) {
  return byte != '\0' && std::strchr("]P_^X", byte) != nullptr;
}

// Digits and ';' from AT to END: the parameters, each saturating.
void read_parameters(const unsigned char* bytes, std::size_t at, std::size_t end,
                     SequenceParts& parts) {
  if (at == end) return;
  int number = -1;
  parts.count = 1;
  for (; at < end; ++at) {
    unsigned char byte = bytes[at];
    if (byte == ';') {
      if (parts.count <= SequenceParts::MOST_KEPT) parts.parameters[parts.count - 1] = number;
      ++parts.count;
      number = -1;
    } else if (is_digit(byte)) {
      number = number < 0 ? 0 : number;
      number = number * 10 + (byte - '0');
      if (number > MOST_PARAMETER) number = MOST_PARAMETER;
    } else {
      parts.plain = false;
    }
  }
  if (parts.count <= SequenceParts::MOST_KEPT) parts.parameters[parts.count - 1] = number;
}

// A control sequence's kind: the paste's start mark, the cursor's answer,
// or another.
TokenKind kind_of_control(const unsigned char* bytes, std::size_t length) {
  SequenceParts parts = parts_of({TokenKind::CONTROL, bytes, length, 0, SignalAction::END});
  if (!parts.plain || parts.marker != 0) return TokenKind::CONTROL;
  if (parts.final_byte == '~' && parts.count == 1 && parts.parameters[0] == PASTE_START_NUMBER) {
    return TokenKind::PASTE_START;
  }
  if (parts.final_byte == 'R' && parts.count == 2 && parts.parameters[0] >= 0 &&
      parts.parameters[1] >= 0) {
    return TokenKind::CURSOR_ANSWER;
  }
  return TokenKind::CONTROL;
}

// What the bytes from an Esc inside a paste are: its end mark, a cursor
// answer (looked for only when one is owed), or text; MORE while they may
// still become one of the first two.
enum class PastedEscape { MORE, END_MARK, ANSWER, TEXT };

PastedEscape pasted_escape(const unsigned char* bytes, std::size_t length, bool answer_owed,
                           std::size_t* answer_length) {
  std::size_t compared = length < PASTE_END_LENGTH ? length : PASTE_END_LENGTH;
  bool end_mark = std::memcmp(bytes, PASTE_END_MARK, compared) == 0;
  if (end_mark && length >= PASTE_END_LENGTH) return PastedEscape::END_MARK;
  // ESC [ ROW ; COLUMN R: FIELD 0 the '[', 1 the row, 2 the column.
  bool answer = answer_owed;
  int field = 0;
  std::size_t digits = 0;
  for (std::size_t at = 1; answer && at < length; ++at) {
    unsigned char byte = bytes[at];
    if (field == 0) {
      answer = byte == '[';
      field = 1;
    } else if (is_digit(byte)) {
      answer = ++digits <= MOST_ANSWER_DIGITS;
    } else if (field == 1 && byte == ';' && digits > 0) {
      field = 2;
      digits = 0;
    } else if (field == 2 && byte == 'R' && digits > 0) {
      *answer_length = at + 1;
      return PastedEscape::ANSWER;
    } else {
      answer = false;
    }
  }
  return end_mark || answer ? PastedEscape::MORE : PastedEscape::TEXT;
}

}  // namespace

SequenceParts parts_of(const Token& token) {
  SequenceParts parts;
  const unsigned char* bytes = token.bytes;
  std::size_t length = token.length;
  if (length < 3) return parts;
  parts.final_byte = bytes[length - 1];
  std::size_t at = 2;  // after ESC [ or ESC O
  if (token.kind == TokenKind::CONTROL && bytes[at] == '[') {
    parts.marker = '[';  // the Linux console's ESC [ [ X
    return parts;
  }
  if (is_private_marker(bytes[at])) parts.marker = bytes[at++];
  read_parameters(bytes, at, length - 1, parts);
  return parts;
}

void TokenSplitter::leave_paste() {
  paste_ = false;
  state_ = State::START;
  scanned_ = 0;
}

std::size_t TokenSplitter::split(const unsigned char* bytes, std::size_t length, bool answer_owed,
                                 TokenKind* kind) {
  if (length == 0) return 0;
  return paste_ ? split_pasted(bytes, length, answer_owed, kind)
                : split_ground(bytes, length, kind);
}

std::size_t TokenSplitter::split_ground(const unsigned char* bytes, std::size_t length,
                                        TokenKind* kind) {
  for (std::size_t at = scanned_; at < length; ++at) {
    std::size_t token = next_state(bytes, at, kind);
    if (token > 0) return token;
    // The tail of a cut token that held nothing: the next starts at the first byte.
    if (state_ == State::START) return split_ground(bytes, length, kind);
  }
  scanned_ = length;
  return 0;
}

// Takes the byte at AT of the token begun; the token's length once the
// byte ends it (at or before the byte), else 0.
std::size_t TokenSplitter::next_state(const unsigned char* bytes, std::size_t at, TokenKind* kind) {
  unsigned char byte = bytes[at];
  switch (state_) {
    case State::START:
      if (byte == ESC) {
        state_ = State::ESCAPE;
        return 0;
      }
      needed_ = utf8_ ? utf8_sequence_length(byte) : 0;
      if (needed_ == 0) return finish(at + 1, TokenKind::TEXT, kind);
      state_ = State::UTF8;
      return 0;
    case State::UTF8:
      if (!is_utf8_continuation(byte)) return finish(at, TokenKind::TEXT, kind);
      return at + 1 == needed_ ? finish(at + 1, TokenKind::TEXT, kind) : 0;
    case State::ESCAPE:
      if (byte == '[') state_ = State::CSI;
      if (byte == 'O') state_ = State::SS3;
      if (starts_string(byte)) state_ = State::STRING;
      if (state_ != State::ESCAPE) return 0;
      // Esc Esc: the first is a lone Esc.  Esc and another byte: Alt and a key.
      return byte == ESC ? finish(at, TokenKind::ESCAPE, kind)
                         : finish(at + 1, TokenKind::BROKEN, kind);
    case State::CSI:
      if (at == 2 && !cut_ && byte == '[') {
        state_ = State::LINUX_KEY;
        return 0;
      }
      if (at == 2 && !cut_ && byte == 'M') {
        state_ = State::MOUSE;
        needed_ = MOUSE_REPORT_BYTES;
        return 0;
      }
      if (is_parameter(byte)) return 0;
      if (is_final(byte)) return finish(at + 1, kind_of_control(bytes, at + 1), kind);
      return finish(at, TokenKind::BROKEN, kind);
    case State::LINUX_KEY: return finish(at + 1, TokenKind::CONTROL, kind);
    case State::MOUSE: return --needed_ == 0 ? finish(at + 1, TokenKind::MOUSE, kind) : 0;
    case State::SS3:
      // A modifier may come first, as ESC O 2 R for Shift-F3.
      if (byte >= '0' && byte <= ';') return 0;
      return is_final(byte) ? finish(at + 1, TokenKind::SS3, kind)
                            : finish(at, TokenKind::BROKEN, kind);
    case State::STRING:
      if (byte == BELL_BYTE || byte == CANCEL || byte == SUBSTITUTE) {
        return finish(at + 1, TokenKind::STRING, kind);
      }
      if (byte == ESC) state_ = State::STRING_ESCAPE;
      return 0;
    case State::STRING_ESCAPE:
      if (byte == '\\') return finish(at + 1, TokenKind::STRING, kind);
      // An Esc that starts something else ends the string before it.
      return finish(at > 0 ? at - 1 : 0, TokenKind::STRING, kind);
  }
  return 0;
}

// The token ends after LENGTH bytes.  A token whose start was cut off is
// no key; one cut off before its first byte is none, and the byte starts
// the next.
std::size_t TokenSplitter::finish(std::size_t length, TokenKind kind, TokenKind* given) {
  if (cut_ && kind != TokenKind::STRING) kind = TokenKind::BROKEN;
  if (kind == TokenKind::PASTE_START) paste_ = true;
  bool empty = length == 0;
  state_ = State::START;
  scanned_ = 0;
  cut_ = false;
  *given = kind;
  return empty ? 0 : length;
}

std::size_t TokenSplitter::split_at_silence(std::size_t length, TokenKind* kind) {
  if (length == 0) return 0;
  if (paste_) return finish(length, TokenKind::TEXT, kind);
  switch (state_) {
    case State::START: return 0;
    case State::UTF8: return finish(length, TokenKind::TEXT, kind);
    case State::ESCAPE: return finish(length, TokenKind::ESCAPE, kind);
    case State::STRING:
    case State::STRING_ESCAPE: return finish(length, TokenKind::STRING, kind);
    default: return finish(length, TokenKind::BROKEN, kind);
  }
}

std::size_t TokenSplitter::cut(std::size_t length, TokenKind* kind) {
  bool string = state_ == State::STRING || state_ == State::STRING_ESCAPE;
  *kind = string ? TokenKind::STRING : TokenKind::BROKEN;
  if (state_ == State::STRING_ESCAPE) state_ = State::STRING;
  cut_ = true;
  scanned_ = 0;
  return length;
}

// Inside a paste: runs of text up to an Esc, the end mark, and the
// cursor's answer when one is owed; any other Esc is text.
std::size_t TokenSplitter::split_pasted(const unsigned char* bytes, std::size_t length,
                                        bool answer_owed, TokenKind* kind) {
  if (bytes[0] != ESC) {
    const void* escape = std::memchr(bytes, ESC, length);
    std::size_t run =
        escape != nullptr
            ? static_cast<std::size_t>(static_cast<const unsigned char*>(escape) - bytes)
            : length;
    return finish(run, TokenKind::TEXT, kind);
  }
  std::size_t answer_length = 0;
  switch (pasted_escape(bytes, length, answer_owed, &answer_length)) {
    case PastedEscape::MORE: return 0;
    case PastedEscape::END_MARK:
      leave_paste();
      return finish(PASTE_END_LENGTH, TokenKind::PASTE_END, kind);
    case PastedEscape::ANSWER: return finish(answer_length, TokenKind::CURSOR_ANSWER, kind);
    case PastedEscape::TEXT: break;
  }
  return finish(1, TokenKind::TEXT, kind);
}

bool TerminalReader::Queue::push(const Token& token) {
  if (token.length > free_bytes() || last_ == ROOM) return false;
  std::memcpy(bytes_ + bytes_used_, token.bytes, token.length);
  entries_[last_++] = {token.kind, static_cast<std::uint16_t>(token.length)};
  bytes_used_ += token.length;
  return true;
}

Token TerminalReader::Queue::pop() {
  Entry entry = entries_[first_++];
  Token token{entry.kind, bytes_ + bytes_taken_, entry.length, 0, SignalAction::END};
  bytes_taken_ += entry.length;
  if (first_ == last_) first_ = last_ = bytes_taken_ = bytes_used_ = 0;
  return token;
}

Token TerminalReader::next(int timeout_ms) {
  if (signal_held_) {
    signal_held_ = false;
    return held_;
  }
  if (!queue_.empty()) return queue_.pop();
  if (held_back_) {
    held_back_ = false;
    return back_;
  }
  return next_pasted(timeout_ms);
}

Token TerminalReader::next_pasted(int timeout_ms) {
  for (;;) {
    Token token = live_token(timeout_ms);
    if (!take_if_answer(token)) return token;
  }
}

bool TerminalReader::input_waits() {
  if (has_queued() || end_ > start_) return true;
  Token instead{};
  if (read_more(0, &instead)) return true;
  if (instead.kind != TokenKind::SIGNAL) return false;
  hold_signal(instead.signal, instead.action);
  return true;
}

bool TerminalReader::ask_cursor() {
  if (silent_) return false;
  terminal_.write(ASK_CURSOR, sizeof ASK_CURSOR - 1);
  ++owed_;
  asked_at_ = terminal_.milliseconds();
  return true;
}

int TerminalReader::answer_time_left() {
  if (!awaits_answer()) return 0;
  std::int64_t until = asked_at_ + (answered_ ? LATE_ANSWER_MS : FIRST_ANSWER_MS);
  std::int64_t left = until - terminal_.milliseconds();
  return left > 0 ? static_cast<int>(left) : 0;
}

TerminalReader::Await TerminalReader::await_answer(int timeout_ms) {
  std::int64_t until = terminal_.milliseconds() + timeout_ms;
  while (owed_ > 0) {
    if (signal_held_ || held_back_) return Await::INTERRUPTED;
    std::int64_t left = until - terminal_.milliseconds();
    if (left <= 0) return Await::SILENCE;
    Token token = live_token(static_cast<int>(left));
    if (take_if_answer(token)) continue;
    switch (token.kind) {
      case TokenKind::SIGNAL: hold_signal(token.signal, token.action); return Await::INTERRUPTED;
      case TokenKind::TIMEOUT: return Await::SILENCE;
      case TokenKind::END: return Await::INTERRUPTED;
      case TokenKind::PASTE_START: return Await::PASTE;
      default:
        if (queue_.push(token)) continue;
        // Its bytes stay where they are until next() gives it.
        back_ = token;
        held_back_ = true;
        return Await::INTERRUPTED;
    }
  }
  return Await::ANSWERED;
}

// The answers come in the order asked: the one that settles the last
// question owed is that question's.  The same answer again, with nothing
// between, is a terminal that answers twice: taken out too.
bool TerminalReader::take_if_answer(const Token& token) {
  if (token.kind != TokenKind::CURSOR_ANSWER) {
    if (token.length > 0) just_answered_ = false;
    return false;
  }
  SequenceParts parts = parts_of(token);
  if (owed_ == 0) {
    return just_answered_ && parts.parameters[0] == answered_row_ &&
           parts.parameters[1] == answered_column_;
  }
  --owed_;
  answered_ = true;
  if (owed_ == 0) silent_ = false;
  answered_row_ = parts.parameters[0];
  answered_column_ = parts.parameters[1];
  just_answered_ = true;
  return true;
}

// The next token of what has come and what comes.
Token TerminalReader::live_token(int timeout_ms) {
  for (;;) {
    TokenKind kind = TokenKind::TEXT;
    std::size_t length = splitter_.split(buffer_ + start_, end_ - start_, owed_ > 0, &kind);
    if (length == 0 && end_ - start_ == ROOM) length = splitter_.cut(ROOM, &kind);
    if (length > 0) return take(length, kind);
    Token instead{};
    if (read_more(timeout_ms, &instead)) continue;
    if (instead.kind != TokenKind::TIMEOUT || end_ == start_) return instead;
    length = splitter_.split_at_silence(end_ - start_, &kind);
    return take(length, kind);
  }
}

// Reads more bytes into the buffer: a byte outside a paste, what waits
// inside one.  A sequence begun waits ESCAPE_SEQUENCE_MS for its next byte.
// False, with what came INSTEAD, when no byte came.
bool TerminalReader::read_more(int timeout_ms, Token* instead) {
  if (start_ == end_) start_ = end_ = 0;
  if (end_ == ROOM) {
    std::memmove(buffer_, buffer_ + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
  }
  bool paste = splitter_.in_paste();
  int wait = end_ > start_ && !paste ? ESCAPE_SEQUENCE_MS : timeout_ms;
  TerminalInput input = terminal_.read(buffer_ + end_, paste ? ROOM - end_ : 1, wait);
  switch (input.kind) {
    case TerminalInput::BYTES: end_ += input.count; return true;
    case TerminalInput::TIMEOUT:
      *instead = {TokenKind::TIMEOUT, nullptr, 0, 0, SignalAction::END};
      break;
    case TerminalInput::END: *instead = {TokenKind::END, nullptr, 0, 0, SignalAction::END}; break;
    case TerminalInput::SIGNAL:
      *instead = {TokenKind::SIGNAL, nullptr, 0, input.number, input.action};
      break;
  }
  return false;
}

Token TerminalReader::take(std::size_t length, TokenKind kind) {
  Token token{kind, buffer_ + start_, length, 0, SignalAction::END};
  start_ += length;
  return token;
}

}  // namespace druv
