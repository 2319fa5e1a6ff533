// DRUV: a menu front end that runs a logic design tool chain.
#include "menu/main_loop.h"
#include "platform/platform.h"

int main() {
  druv::set_platform(&druv::system_platform());
  druv::run_main_loop();
}
