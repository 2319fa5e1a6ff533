// Writing all of a block to a file descriptor on POSIX, for the console
// and the history file alike.
#ifndef DRUV_PLATFORM_POSIX_WRITE_H_
#define DRUV_PLATFORM_POSIX_WRITE_H_

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <cstddef>

namespace druv {

// Writes all of DATA to FD, retrying interrupted and partial writes and
// waiting while a descriptor left non-blocking has no room (a terminal
// stopped by Ctrl-S); false when the rest cannot be written (a closed
// pipe, a full disk).
inline bool write_all(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    ssize_t written = ::write(fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      struct pollfd room {
        fd, POLLOUT, 0
      };
      if (::poll(&room, 1, -1) < 0 && errno != EINTR) return false;
      continue;
    }
    if (written <= 0) return false;
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace druv

#endif  // DRUV_PLATFORM_POSIX_WRITE_H_
