// The history of R lines kept from one run to the next: plain text, one
// line a line, in $XDG_STATE_HOME/druv/history (else
// ~/.local/state/druv/history).  Nothing in it is trusted: only a regular
// file is read, only its last 64 KiB, and only the lines a history keeps;
// each line is appended at once, under a lock, so that two DRUVs keep
// every line of both; past twice HISTORY_LINES the file is cut to its
// last HISTORY_LINES.
#ifndef DRUV_PLATFORM_POSIX_HISTORY_FILE_H_
#define DRUV_PLATFORM_POSIX_HISTORY_FILE_H_

#include <limits.h>

#include <cstddef>

#include "platform/history_file.h"

namespace druv {

class PosixHistoryFile : public HistoryFile {
 public:
  static constexpr std::size_t TAIL_READ = 64 * 1024;
  static constexpr std::size_t MOST_LINES = 2 * HISTORY_LINES;

  // The user's history file, from XDG_STATE_HOME or HOME (absolute paths
  // only, as XDG says); none when neither names a folder.
  static PosixHistoryFile of_user();
  explicit PosixHistoryFile(const char* path);

  void load(HistoryVisitor& visitor) override;
  void append(const char* text, std::size_t length) override;

 private:
  bool write_line(int fd, const char* text, std::size_t length) const;
  void cut_if_long(int fd) const;

  char path_[PATH_MAX] = {};  // empty: no history file
};

}  // namespace druv

#endif  // DRUV_PLATFORM_POSIX_HISTORY_FILE_H_
