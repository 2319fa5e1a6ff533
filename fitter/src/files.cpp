/*
 * Reads regular files whole into strings and replaces files whole by way of a temporary neighbour,
 * turning a failed open, read, write or rename into a Refusal that names the path. Descriptors sit
 * in an owner that closes them when a Refusal unwinds. Two helpers strip '#' comments and tell
 * whether two paths lead to one file.
 */
#include "files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "refusal.h"

namespace galfit {

namespace {

constexpr std::size_t kMaxInput = 64 << 20;  // no netlist or fuse map is near this

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Gives the descriptor up unclosed, for a caller that must see what close returns.
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// A write may take fewer bytes than asked, so the loop goes on from DONE until all are out.
bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The temporary must lie in the target's own folder, since a rename cannot cross file systems:
// "a/b" gives "a", "/b" gives "/", "b" gives ".".
std::string folder_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string read_file(const std::string& path, const std::string& what) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info;
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0)
    throw Refusal("cannot read " + what + " " + path + ": " + std::strerror(errno));
  // Opening a directory for reading succeeds, so its kind has to be asked.
  if (!S_ISREG(info.st_mode)) throw Refusal("cannot read " + what + " " + path + ": not a file");
  std::string text;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw Refusal("cannot read " + what + " " + path + ": " + std::strerror(errno));
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > kMaxInput) throw Refusal(what + " " + path + " is too big to be one");
  }
  return text;
}

void write_file_whole(const std::string& path, const std::string& text) {
  std::string temporary = folder_of(path) + "/.galfit.XXXXXX";
  FileDescriptor fd(::mkstemp(&temporary[0]));
  if (fd.get() < 0) throw Refusal("cannot write " + path + ": " + std::strerror(errno));
  // mkstemp makes the file for its owner alone; an output is an ordinary file.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd.get(), 0666 & ~mask);
  bool written = write_all(fd.get(), text);
  int error = errno;
  // Closed before the rename, as a write error may show only at close.
  bool closed = ::close(fd.release()) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    if (written && closed) error = errno;
    std::remove(temporary.c_str());
    throw Refusal("cannot write " + path + ": " + std::strerror(error));
  }
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat x, y;
  if (::stat(a.c_str(), &x) != 0 || ::stat(b.c_str(), &y) != 0) return false;
  // Device and inode together identify a file, so links and other spellings compare equal.
  return x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

std::vector<std::string> uncommented_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace galfit
