#include "platform/platform.h"

namespace druv {

namespace {
Platform* current_platform = nullptr;
}  // namespace

Platform& platform() { return *current_platform; }

void set_platform(Platform* platform) { current_platform = platform; }

}  // namespace druv
