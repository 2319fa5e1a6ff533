// The machine a test or a fuzz target runs DRUV's code on, put in use as
// main() puts DRUV's.
#ifndef DRUV_TESTS_MACHINE_H_
#define DRUV_TESTS_MACHINE_H_

#include "console/console_input.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace druv {

// PLATFORM and FILES in use, and READER giving whole lines (null: the
// console's bytes), all that was read of standard input forgotten.  Null
// for all takes them out of use.
inline void install_machine(Platform* platform, FileSystem* files, LineReader* reader = nullptr) {
  set_platform(platform);
  set_file_system(files);
  read_lines_with(reader);
}

}  // namespace druv

#endif  // DRUV_TESTS_MACHINE_H_
