// Fuzzes the history file's loader: any bytes as the file of R lines, read
// as DRUV reads it at start-up, into the file's visitor and into the R
// prompts' history, then one line appended as an R line adds it, and the
// file read again.  HEAD is the line appended; the first file's content is
// the history file.  A file named "tail" goes after about 64 KiB of lines,
// so that the read starts inside it and the line it starts in is dropped.
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/edit_history.h"
#include "fuzz_input.h"
#include "platform/posix_history_file.h"

using namespace druv;
using namespace druv_fuzz;

namespace {

// A folder of its own for the file, removed at the end.
std::string folder;
std::string history_path;

void remove_folder() {
  ::unlink(history_path.c_str());
  ::rmdir(folder.c_str());
}

void make_folder() {
  if (!folder.empty()) return;
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern =
      std::string(temporary != nullptr ? temporary : "/tmp") + "/druv-fuzz.XXXXXX";
  if (::mkdtemp(&pattern[0]) == nullptr) fail("cannot make a folder for the history file");
  folder = pattern;
  history_path = folder + "/history";
  std::atexit(remove_folder);
}

void write_file(const std::string& bytes) {
  std::FILE* file = std::fopen(history_path.c_str(), "wb");
  if (file == nullptr) fail("cannot write the history file");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

std::string read_file() {
  std::string bytes;
  std::FILE* file = std::fopen(history_path.c_str(), "rb");
  if (file == nullptr) return bytes;
  char block[4096];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
    bytes.append(block, got);
  std::fclose(file);
  return bytes;
}

// The names in the folder but the history file: a cut left behind.
bool folder_holds_only_the_file() {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return false;
  bool only = true;
  while (dirent* entry = ::readdir(listing)) {
    std::string name = entry->d_name;
    if (name != "." && name != ".." && name != "history") only = false;
  }
  ::closedir(listing);
  return only;
}

// Lines of 79 characters, about SIZE bytes of them.
std::string filler(std::size_t size) {
  std::string line = std::string(79, 'f') + "\n";
  std::string text;
  while (text.size() + line.size() <= size) text += line;
  return text;
}

// The lines that may be trusted, as the loader is to give them: those of
// the last 64 KiB of BYTES, less the first when it may have been cut off
// at its start, each without a CR before its newline, each that a history
// keeps.
std::vector<std::string> trusted_lines(const std::string& bytes) {
  std::size_t start = 0;
  if (bytes.size() > PosixHistoryFile::TAIL_READ) {
    start = bytes.find('\n', bytes.size() - PosixHistoryFile::TAIL_READ);
    start = start == std::string::npos ? bytes.size() : start + 1;
  }
  std::vector<std::string> lines;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (history_keeps(line.data(), line.size())) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

class Lines : public HistoryVisitor {
 public:
  void line(const char* text, std::size_t length) override { lines.emplace_back(text, length); }
  std::vector<std::string> lines;
};

std::vector<std::string> load(PosixHistoryFile& file) {
  Lines visitor;
  file.load(visitor);
  return visitor.lines;
}

// The lines a history holds, oldest first.
std::vector<std::string> held(const History& history) {
  std::vector<std::string> lines;
  for (std::size_t age = history.size(); age-- > 0;) {
    std::size_t length = 0;
    const char* text = history.line(age, &length);
    lines.emplace_back(text, length);
  }
  return lines;
}

// LINES as a history holds them: no line twice in a row, the newest
// HISTORY_LINES.
std::vector<std::string> as_held(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    if (kept.empty() || kept.back() != line) kept.push_back(line);
  }
  if (kept.size() > HISTORY_LINES) kept.erase(kept.begin(), kept.end() - HISTORY_LINES);
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input = parse_fuzz_input(data, size);
  make_folder();
  std::string bytes;
  if (!input.files.empty()) {
    const auto& [name, content] = input.files.front();
    bytes = name == "tail" ? filler(PosixHistoryFile::TAIL_READ - content.size() / 2) + content
                           : content;
  }
  write_file(bytes);
  PosixHistoryFile file(history_path.c_str());

  std::vector<std::string> expected = trusted_lines(bytes);
  std::vector<std::string> loaded = load(file);
  check(loaded == expected, "the loader gives the whole, kept lines of the last 64 KiB in order");
  History history;
  history.keep_in(&file);
  check(held(history) == as_held(expected), "the R prompts' history holds the lines loaded");

  // The line goes at the end, after a newline for a last line without
  // one; a file past 1,000 lines (or too long to count) is then cut to its
  // newest HISTORY_LINES trusted lines.
  const std::string& line = input.head;
  file.append(line.data(), line.size());
  std::string after = read_file();
  if (!history_keeps(line.data(), line.size())) {
    check(after == bytes, "a line no history keeps is not written");
  } else {
    std::string appended = bytes;
    if (!appended.empty() && appended.back() != '\n') appended += '\n';
    appended += line + "\n";
    bool too_long = appended.size() > PosixHistoryFile::MOST_LINES * (LONGEST_HISTORY_LINE + 2) ||
                    std::count(appended.begin(), appended.end(), '\n') >
                        static_cast<long>(PosixHistoryFile::MOST_LINES);
    std::string cut;
    std::vector<std::string> newest = trusted_lines(appended);
    std::size_t first = newest.size() > HISTORY_LINES ? newest.size() - HISTORY_LINES : 0;
    for (std::size_t i = first; i < newest.size(); ++i) cut += newest[i] + "\n";
    check(after == (too_long ? cut : appended), "the line is appended, and a long file cut");
    check(load(file) == trusted_lines(after), "the file appended to loads as it reads");
    struct stat status;
    check(::stat(history_path.c_str(), &status) == 0 && (status.st_mode & 077) == 0,
          "the history file is the user's alone");
  }
  check(folder_holds_only_the_file(), "a cut leaves no file behind");
  return 0;
}
