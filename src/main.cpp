// DRUV: a menu front end that runs a logic design tool chain.
#include "menu/main_loop.h"
#include "platform/posix_platform.h"

int main() {
  static druv::PosixPlatform posix;
  druv::set_platform(&posix);
  druv::run_main_loop();
}
