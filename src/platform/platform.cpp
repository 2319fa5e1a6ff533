#include "platform/platform.h"

namespace druv {

namespace {
Platform* current_platform = nullptr;
}  // namespace

Platform::Platform() : console_source_(this), standard_input_(&console_source_) {}

// One byte at a time: a child started later reads what follows the line.
std::size_t Platform::ConsoleSource::read(unsigned char* buffer, std::size_t) {
  int byte = platform_->next_console_byte();
  if (byte == END_OF_TEXT) return 0;
  buffer[0] = static_cast<unsigned char>(byte);
  return 1;
}

// A line from the editor is handed out byte by byte like a typed one, so
// that the console's rules for lines apply to it unchanged.  Whatever was
// written must be on the screen before the user is asked.
int Platform::next_console_byte() {
  if (edited_pending_) return next_edited_byte();
  switch (edit_console_line(line_kind_, line_limit_, edited_line_)) {
    case EditedLine::LINE:
      edited_next_ = 0;
      edited_pending_ = true;
      return next_edited_byte();
    case EditedLine::END: return END_OF_TEXT;
    case EditedLine::NO_EDITOR: break;
  }
  flush_console();
  return read_console_byte();
}

// The next byte of the edited line, and the newline after its last.
int Platform::next_edited_byte() {
  char c = edited_line_[edited_next_++];
  if (c != '\0') return static_cast<unsigned char>(c);
  edited_pending_ = false;
  return '\n';
}

Platform& platform() { return *current_platform; }

void set_platform(Platform* platform) { current_platform = platform; }

}  // namespace druv
