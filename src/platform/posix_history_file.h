// The history of R lines kept from one run to the next: plain text, one
// line a line, in $XDG_STATE_HOME/druv/history (else
// ~/.local/state/druv/history).  Nothing in it is trusted: only a regular
// file is read, only its last 64 KiB, and lines over 80 bytes are skipped;
// each line is appended at once, under a lock, so that two DRUVs keep
// every line of both; past 1,000 lines the file is cut to its last 500.
#ifndef DRUV_PLATFORM_POSIX_HISTORY_FILE_H_
#define DRUV_PLATFORM_POSIX_HISTORY_FILE_H_

#include <limits.h>

#include <cstddef>

#include "platform/terminal.h"

namespace druv {

class PosixHistoryFile {
 public:
  static constexpr std::size_t TAIL_READ = 64 * 1024;
  static constexpr std::size_t LONGEST_LINE = 80;
  static constexpr std::size_t KEPT_LINES = 500;
  static constexpr std::size_t MOST_LINES = 1000;

  // The user's history file, from XDG_STATE_HOME or HOME (absolute paths
  // only, as XDG says); none when neither names a folder.
  static PosixHistoryFile of_user();
  explicit PosixHistoryFile(const char* path);

  // Tells VISITOR the lines it can trust, oldest first.
  void load(HistoryVisitor& visitor) const;
  // Appends a line; a history that cannot be written is left alone.
  void append(const char* text, std::size_t length) const;

 private:
  bool write_line(int fd, const char* text, std::size_t length) const;
  void cut_if_long(int fd) const;

  char path_[PATH_MAX] = {};  // empty: no history file
};

}  // namespace druv

#endif  // DRUV_PLATFORM_POSIX_HISTORY_FILE_H_
