#include "platform/platform.h"

namespace druv {

namespace {
Platform* current_platform = nullptr;
}  // namespace

Platform::Platform() : console_source_(this), standard_input_(&console_source_) {}

// Whatever was written must be on the screen before the user is asked.
// One byte at a time: a child started later reads what follows the line.
std::size_t Platform::ConsoleSource::read(unsigned char* buffer, std::size_t) {
  platform_->flush_console();
  int byte = platform_->read_console_byte();
  if (byte == END_OF_TEXT) return 0;
  buffer[0] = static_cast<unsigned char>(byte);
  return 1;
}

Platform& platform() { return *current_platform; }

void set_platform(Platform* platform) { current_platform = platform; }

}  // namespace druv
