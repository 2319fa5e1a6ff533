// Fuzzes the line editor's pure parts: any bytes a terminal sends, with
// silences between them (see terminal_script; the other events are left
// out), split by the terminal's reader into tokens, looked up as keys and
// applied to the line being edited, a paste's text split into its lines.
// The first byte picks UTF-8 (bit 0) and the limit that rings the bell.
// Every byte comes back in the tokens' raw bytes, in order; parameters
// stay in their range; the cursor stays within the text, the text within
// its room, and what is typed is what stands before the cursor.
#include <cstring>
#include <optional>
#include <string>

#include "editor/edit_history.h"
#include "editor/edit_input.h"
#include "editor/edit_keys.h"
#include "editor/edit_line.h"
#include "editor/terminal_reader.h"
#include "fuzz_input.h"
#include "test_widths.h"

using namespace druv;
using namespace druv_fuzz;

namespace {

constexpr char TEMPLATE[] = "dir /w";

bool has_bytes(TokenKind kind) {
  return kind != TokenKind::SIGNAL && kind != TokenKind::TIMEOUT && kind != TokenKind::END;
}

void check_parts(const Token& token) {
  if (token.kind != TokenKind::CONTROL && token.kind != TokenKind::SS3 &&
      token.kind != TokenKind::CURSOR_ANSWER) {
    return;
  }
  SequenceParts parts = parts_of(token);
  check(parts.count >= 0, "a negative count of parameters");
  for (int parameter : parts.parameters) {
    check(parameter >= -1 && parameter <= MOST_PARAMETER, "a parameter out of its range");
  }
  check(parts.final_byte == token.bytes[token.length - 1], "a final byte not the last");
}

void check_key(LineEdit& line, const KeyPress& key) {
  std::size_t length_before = line.length();
  line.apply(key);
  check(line.cursor() <= line.length(), "the cursor past the text");
  check(line.length() <= EDIT_CAPACITY, "the text past its room");
  if (key.key != Key::TEXT || length_before + key.length > EDIT_CAPACITY) return;
  check(line.cursor() >= key.length &&
            std::memcmp(line.text() + line.cursor() - key.length, key.text, key.length) == 0,
        "what was typed does not stand before the cursor");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  bool utf8 = (data[0] & 1) != 0;
  ScriptedTerminal terminal(80, 24, utf8);
  terminal.begin_editing();
  std::string sent;
  for (const Event& event : terminal_script(data + 1, size - 1)) {
    if (event.kind != Event::BYTES && event.kind != Event::SILENCE) continue;
    terminal.add({event});
    sent += event.bytes;
  }
  static History history;
  static bool history_filled = false;
  if (!history_filled) {
    history.add("echo one", 8);
    history.add("echo two", 8);
    history_filled = true;
  }
  LineSetting setting;
  if (utf8) setting.rules = utf8_rules();
  setting.template_text = TEMPLATE;
  setting.template_length = sizeof TEMPLATE - 1;
  setting.history = &history;
  setting.warn_after = data[0] >> 1;
  static LineEdit line;
  line.start(setting);
  static PastedLines pasted;
  TerminalReader reader(terminal);
  reader.set_utf8(utf8);
  std::string raw;
  std::optional<PasteReader> paste;
  for (;;) {
    Token token = reader.in_paste() ? reader.next_pasted(1000) : reader.next(-1);
    if (token.kind == TokenKind::END) break;
    if (token.kind == TokenKind::TIMEOUT) {
      // A paste without its end mark ends at a silence.
      if (reader.in_paste()) reader.end_paste();
      paste.reset();
      continue;
    }
    check(has_bytes(token.kind), "a signal where none was sent");
    check(token.length > 0, "a token of no bytes");
    raw.append(reinterpret_cast<const char*>(token.bytes), token.length);
    check_parts(token);
    if (token.kind == TokenKind::PASTE_START) {
      paste.emplace(pasted);
    } else if (token.kind == TokenKind::PASTE_END) {
      paste.reset();
    } else if (paste && reader.in_paste()) {
      check(token.kind == TokenKind::TEXT, "a token in a paste that is no text");
      paste->take(token.bytes, token.length);
    } else {
      paste.reset();
      check_key(line, key_of(token));
    }
  }
  while (!pasted.empty()) {
    PastedLines::Line taken = pasted.take();
    check(taken.length <= EDIT_CAPACITY, "a pasted line past its room");
    check(std::memchr(taken.text, '\r', taken.length) == nullptr &&
              std::memchr(taken.text, '\n', taken.length) == nullptr,
          "a line end inside a pasted line");
  }
  check(raw == sent, "the tokens' bytes are not the bytes sent");
  check(terminal.complaints.empty(), "the terminal was used as it does not allow");
  return 0;
}
