#include "platform/platform.h"

namespace druv {

namespace {
Platform* current_platform = nullptr;
}  // namespace

Platform::Platform() : console_source_(this), standard_input_(&console_source_) {}

// Whatever was written must be on the screen before the user is asked.
int Platform::ConsoleSource::read_byte() {
  platform_->flush_console();
  return platform_->read_console_byte();
}

Platform& platform() { return *current_platform; }

void set_platform(Platform* platform) { current_platform = platform; }

}  // namespace druv
