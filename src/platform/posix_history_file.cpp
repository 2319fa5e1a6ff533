#include "platform/posix_history_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/posix_write.h"

namespace druv {

namespace {

constexpr int LOCK_TRIES = 100;  // 10 ms apart: a second at most, never a hang
constexpr long LOCK_PAUSE_NS = 10 * 1000 * 1000;
constexpr char TEMPORARY_SUFFIX[] = ".XXXXXX";

// The last 64 KiB of the file, read at start-up and when it is cut.
char tail[PosixHistoryFile::TAIL_READ];

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads up to SIZE bytes at OFFSET; how many it got.
std::size_t read_at(int fd, char* buffer, std::size_t size, off_t offset) {
  std::size_t got = 0;
  while (got < size) {
    ssize_t part = ::pread(fd, buffer + got, size - got, offset + static_cast<off_t>(got));
    if (part < 0 && errno == EINTR) continue;
    if (part <= 0) break;
    got += static_cast<std::size_t>(part);
  }
  return got;
}

// The last TAIL_READ bytes of FD, of SIZE, into the tail buffer; whether
// the first line in it may have been cut off at its start.
std::size_t read_tail(int fd, off_t size, bool* cut_start) {
  off_t start = size > static_cast<off_t>(sizeof tail) ? size - static_cast<off_t>(sizeof tail) : 0;
  *cut_start = start > 0;
  return read_at(fd, tail, sizeof tail, start);
}

// Each line of the LENGTH bytes of TEXT that can be trusted: whole, and
// kept by a history once a CR before its newline is taken off.
template <typename Take>
void each_trusted_line(const char* text, std::size_t length, bool cut_start, Take take) {
  std::size_t at = 0;
  if (cut_start) {
    const void* newline = std::memchr(text, '\n', length);
    if (newline == nullptr) return;
    at = static_cast<std::size_t>(static_cast<const char*>(newline) - text) + 1;
  }
  while (at < length) {
    const void* newline = std::memchr(text + at, '\n', length - at);
    std::size_t end = newline != nullptr
                          ? static_cast<std::size_t>(static_cast<const char*>(newline) - text)
                          : length;
    std::size_t line_length = end - at;
    if (line_length > 0 && text[at + line_length - 1] == '\r') --line_length;
    if (history_keeps(text + at, line_length)) take(text + at, line_length);
    at = end + 1;
  }
}

// Makes the missing folders above FILE, an absolute path, as "mkdir -p"
// does, private to the user.  A folder that cannot be made shows when the
// file cannot be opened.
void make_folders_above(const char* file) {
  char folder[PATH_MAX];
  std::snprintf(folder, sizeof folder, "%s", file);
  for (char* slash = std::strchr(folder + 1, '/'); slash != nullptr;
       slash = std::strchr(slash + 1, '/')) {
    *slash = '\0';
    ::mkdir(folder, 0700);
    *slash = '/';
  }
}

// An advisory lock on FD, waited for a second at most.
bool lock(int fd) {
  for (int tries = 0; tries < LOCK_TRIES; ++tries) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    struct timespec pause {
      0, LOCK_PAUSE_NS
    };
    ::nanosleep(&pause, nullptr);
  }
  return false;
}

// True when PATH still names the file open as FD: a file cut and put in
// its place by another DRUV is a new one.
bool still_named(const char* path, const struct stat& opened) {
  struct stat named;
  return ::stat(path, &named) == 0 && named.st_dev == opened.st_dev &&
         named.st_ino == opened.st_ino;
}

}  // namespace

PosixHistoryFile PosixHistoryFile::of_user() {
  char path[PATH_MAX] = "";
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  int length = -1;
  if (state != nullptr && state[0] == '/') {
    length = std::snprintf(path, sizeof path, "%s/druv/history", state);
  } else if (home != nullptr && home[0] == '/') {
    length = std::snprintf(path, sizeof path, "%s/.local/state/druv/history", home);
  }
  bool fits = length > 0 && static_cast<std::size_t>(length) < sizeof path;
  return PosixHistoryFile(fits ? path : "");
}

PosixHistoryFile::PosixHistoryFile(const char* path) {
  std::snprintf(path_, sizeof path_, "%s", path);
}

void PosixHistoryFile::load(HistoryVisitor& visitor) {
  if (path_[0] == '\0') return;
  // Non-blocking: a FIFO there holds nothing up.
  Descriptor file(::open(path_, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  struct stat status;
  if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return;
  bool cut_start = false;
  std::size_t length = read_tail(file.get(), status.st_size, &cut_start);
  each_trusted_line(tail, length, cut_start,
                    [&visitor](const char* text, std::size_t size) { visitor.line(text, size); });
}

void PosixHistoryFile::append(const char* text, std::size_t length) {
  if (path_[0] == '\0' || !history_keeps(text, length)) return;
  make_folders_above(path_);
  // Another DRUV may cut the file and put a new one in its place while
  // this one waits for the lock: the line goes into the new one.
  for (int attempt = 0; attempt < 3; ++attempt) {
    Descriptor file(
        ::open(path_, O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat status;
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return;
    if ((status.st_mode & 077) != 0) ::fchmod(file.get(), status.st_mode & 0700);
    if (!lock(file.get())) return;
    if (!still_named(path_, status)) continue;
    // A last line without its newline would swallow the new one.
    char last = '\n';
    if (::fstat(file.get(), &status) == 0 && status.st_size > 0) {
      read_at(file.get(), &last, 1, status.st_size - 1);
    }
    if (last != '\n' && !write_all(file.get(), "\n", 1)) return;
    if (write_line(file.get(), text, length)) cut_if_long(file.get());
    return;
  }
}

bool PosixHistoryFile::write_line(int fd, const char* text, std::size_t length) const {
  char line[LONGEST_HISTORY_LINE + 1];
  std::memcpy(line, text, length);
  line[length] = '\n';
  return write_all(fd, line, length + 1);
}

// Past MOST_LINES the file is written anew with its last HISTORY_LINES,
// through a temporary file put in its place.  FD holds the lock.
void PosixHistoryFile::cut_if_long(int fd) const {
  struct stat status;
  if (::fstat(fd, &status) != 0) return;
  // A file of trusted lines only is counted; a longer one holds others too.
  if (status.st_size <= static_cast<off_t>(MOST_LINES * (LONGEST_HISTORY_LINE + 2))) {
    std::size_t lines = 0;
    for (off_t offset = 0; offset < status.st_size; offset += static_cast<off_t>(sizeof tail)) {
      std::size_t got = read_at(fd, tail, sizeof tail, offset);
      for (std::size_t i = 0; i < got; ++i) lines += tail[i] == '\n';
    }
    if (lines <= MOST_LINES) return;
  }
  bool cut_start = false;
  std::size_t length = read_tail(fd, status.st_size, &cut_start);
  // The start and length of the last HISTORY_LINES trusted lines, as a ring.
  struct Kept {
    const char* text;
    std::size_t length;
  };
  static Kept kept[HISTORY_LINES];
  std::size_t count = 0;
  each_trusted_line(tail, length, cut_start, [&count](const char* text, std::size_t size) {
    kept[count++ % HISTORY_LINES] = {text, size};
  });
  char temporary[PATH_MAX + sizeof TEMPORARY_SUFFIX];
  std::snprintf(temporary, sizeof temporary, "%s%s", path_, TEMPORARY_SUFFIX);
  Descriptor cut(::mkstemp(temporary));
  if (cut.get() < 0) return;
  bool written = true;
  std::size_t first = count > HISTORY_LINES ? count - HISTORY_LINES : 0;
  for (std::size_t i = first; written && i < count; ++i) {
    written = write_line(cut.get(), kept[i % HISTORY_LINES].text, kept[i % HISTORY_LINES].length);
  }
  if (!written || ::rename(temporary, path_) != 0) ::unlink(temporary);
}

}  // namespace druv
