// Standard input's file status flags as DRUV found them at start, put back
// wherever a child may have changed them: a terminal left non-blocking
// fails reads and writes alike, as standard error shares its flags.
#ifndef DRUV_PLATFORM_POSIX_INPUT_FLAGS_H_
#define DRUV_PLATFORM_POSIX_INPUT_FLAGS_H_

#include <fcntl.h>

namespace druv {

// FOUND is what F_GETFL gave at start; -1 when it gave nothing.
inline void put_back_input_flags(int found) {
  if (found < 0) return;
  int flags = ::fcntl(0, F_GETFL);
  if (flags >= 0 && flags != found) ::fcntl(0, F_SETFL, found);
}

}  // namespace druv

#endif  // DRUV_PLATFORM_POSIX_INPUT_FLAGS_H_
