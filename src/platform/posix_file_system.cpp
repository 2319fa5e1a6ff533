/*
 * Opens, tests, deletes and lists files through POSIX calls, with a failure coming back as false,
 * an end of file or an empty listing. Only an opened file keeps a descriptor, which its
 * PosixInputFile owns and closes.
 */
#include "platform/system_file_system.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace druv {

namespace {

class PosixInputFile : public InputFile {
 public:
  explicit PosixInputFile(int fd) : fd_(fd) {}
  ~PosixInputFile() override { ::close(fd_); }

  std::size_t read(unsigned char* buffer, std::size_t size) override {
    ssize_t got;
    do got = ::read(fd_, buffer, size);
    while (got < 0 && errno == EINTR);
    // A read error ends the file like its end does.
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  }

 private:
  int fd_;
};

}  // namespace

bool SystemFileSystem::open_for_reading(const char* name, FileRule rule, InputFileSlot& slot) {
  slot.close();
  // O_NONBLOCK keeps a FIFO without a writer from holding the open up.
  int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat status;
  // Judged by the open descriptor, so the file checked is the one later read, even if its name is
  // replaced meanwhile.
  bool refused = ::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode) ||
                 (rule == FileRule::REGULAR_ONLY && !S_ISREG(status.st_mode));
  if (refused) {
    ::close(fd);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  slot.place<PosixInputFile>(fd);
  return true;
}

bool SystemFileSystem::file_exists(const char* name) {
  struct stat status;
  return ::stat(name, &status) == 0 && !S_ISDIR(status.st_mode);
}

bool SystemFileSystem::same_file(const char* first, const char* second) {
  struct stat one;
  struct stat other;
  // Device and inode together identify a file: two hard links match, and a name that stat fails on
  // matches nothing, not even itself.
  return ::stat(first, &one) == 0 && ::stat(second, &other) == 0 && one.st_dev == other.st_dev &&
         one.st_ino == other.st_ino;
}

bool SystemFileSystem::delete_file(const char* name) {
  struct stat status;
  // lstat looks at a link itself, so a symbolic link to a folder passes and unlink removes just
  // the link.
  if (::lstat(name, &status) != 0 || S_ISDIR(status.st_mode)) return false;
  return ::unlink(name) == 0;
}

bool SystemFileSystem::is_directory(const char* name) {
  struct stat status;
  return ::stat(name, &status) == 0 && S_ISDIR(status.st_mode);
}

void SystemFileSystem::list_folder(const char* folder, FolderVisitor& visitor) {
  DIR* entries = ::opendir(folder[0] != '\0' ? folder : ".");
  if (entries == nullptr) return;
  while (const struct dirent* entry = ::readdir(entries)) {
    bool is_folder = entry->d_type == DT_DIR;
    // These two types do not tell what the name leads to, so stat follows it. FOLDER is joined as
    // it stands and needs its closing slash: "src/" and "a" give "src/a", an empty one gives "a".
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      char path[PATH_MAX];
      struct stat status;
      int length = std::snprintf(path, sizeof path, "%s%s", folder, entry->d_name);
      is_folder = length > 0 && static_cast<std::size_t>(length) < sizeof path &&
                  ::stat(path, &status) == 0 && S_ISDIR(status.st_mode);
    }
    visitor.entry(entry->d_name, is_folder);
  }
  ::closedir(entries);
}

FileSystem& system_file_system() {
  static SystemFileSystem posix;
  return posix;
}

}  // namespace druv
