// The history file trusts nothing it finds: a FIFO, a device, a link, a
// huge line; two DRUVs at once keep every line of both.
#include "platform/posix_history_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace druv {
namespace {

class Lines : public HistoryVisitor {
 public:
  void line(const char* text, std::size_t length) override { lines.emplace_back(text, length); }
  std::vector<std::string> lines;
};

class PosixHistoryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/druv-history-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder = pattern;
    path = folder + "/druv/history";
  }
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

  std::vector<std::string> load() const {
    Lines lines;
    PosixHistoryFile(path.c_str()).load(lines);
    return lines.lines;
  }
  void append(const std::string& line) const {
    PosixHistoryFile(path.c_str()).append(line.c_str(), line.size());
  }
  void write(const std::string& content) const {
    ::mkdir((folder + "/druv").c_str(), 0700);
    std::ofstream(path, std::ios::binary) << content;
  }
  std::string read() const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  mode_t mode() const {
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
  }

  std::string folder;
  std::string path;
};

TEST_F(PosixHistoryFileTest, PlainLinesAppendedAtOnceInAPrivateFile) {
  append("echo hello");
  append("ls -l  'a b'");
  EXPECT_EQ(read(), "echo hello\nls -l  'a b'\n");
  EXPECT_EQ(mode(), 0600u);
  EXPECT_EQ(load(), (std::vector<std::string>{"echo hello", "ls -l  'a b'"}));
  // A wider mode is narrowed; a last line without its newline keeps its own.
  ::chmod(path.c_str(), 0644);
  write("by hand");
  append("next");
  EXPECT_EQ(mode(), 0600u);
  EXPECT_EQ(read(), "by hand\nnext\n");
}

TEST_F(PosixHistoryFileTest, OnlyTrustedLinesOfTheLastPartAreRead) {
  std::string lines = std::string(81, 'x') + "\n\nok\n" + std::string(80, 'y') + "\nlast";
  write(lines);
  EXPECT_EQ(load(), (std::vector<std::string>{"ok", std::string(80, 'y'), "last"}));
  // Of a file past 64 KiB the last 64 KiB, its first line cut off unread.
  std::string big;
  for (int i = 0; i < 10000; ++i) big += "line " + std::to_string(i) + "\n";
  write(big);
  std::vector<std::string> loaded = load();
  ASSERT_FALSE(loaded.empty());
  EXPECT_EQ(loaded.back(), "line 9999");
  std::size_t first = std::stoul(loaded.front().substr(5));
  EXPECT_GT(first, 9999u - PosixHistoryFile::TAIL_READ / 9);
  EXPECT_EQ(big.find("\n" + loaded.front() + "\n") != std::string::npos, true);
}

// A line is read back as the prompt would take it: without the CR of a
// CR LF, never holding a NUL (a line refused) or a 0x1A (the end of input
// each time it is recalled); such lines are not written either.
TEST_F(PosixHistoryFileTest, LinesAPromptWouldRefuseAreNeitherReadNorWritten) {
  write(std::string("dos line\r\nwith\0nul\nwith \x1a end\n\r\nplain\n", 38));
  EXPECT_EQ(load(), (std::vector<std::string>{"dos line", "plain"}));
  write("");
  append(std::string("a\0b", 3));
  append("a\x1a");
  append(std::string(81, 'x'));
  append("kept");
  EXPECT_EQ(read(), "kept\n");
}

// What is no regular file costs nothing: nothing is read, nothing written.
TEST_F(PosixHistoryFileTest, FifosDevicesAndLinksAreLeftAlone) {
  ::mkdir((folder + "/druv").c_str(), 0700);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(load().empty());
  append("into a fifo");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  ::unlink(path.c_str());

  ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
  EXPECT_TRUE(load().empty());
  append("into /dev/zero");
  ::unlink(path.c_str());

  std::string target = folder + "/elsewhere";
  std::ofstream(target) << "kept\n";
  ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
  EXPECT_TRUE(load().empty());
  append("through a link");
  std::ifstream in(target);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "kept\n");
}

// A 200 MB line is read as its last 64 KiB and cut away at the next line.
TEST_F(PosixHistoryFileTest, AHugeLineCostsNothing) {
  write("");
  ASSERT_EQ(::truncate(path.c_str(), 200 * 1024 * 1024), 0);
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(load().empty());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  append("echo new");
  EXPECT_EQ(read(), "echo new\n");
}

TEST_F(PosixHistoryFileTest, PastAThousandLinesTheLast500AreKept) {
  std::string lines;
  for (int i = 1; i <= 1000; ++i) lines += "line " + std::to_string(i) + "\n";
  write(lines);
  append("line 1001");
  std::vector<std::string> loaded = load();
  ASSERT_EQ(loaded.size(), HISTORY_LINES);
  EXPECT_EQ(loaded.front(), "line 502");
  EXPECT_EQ(loaded.back(), "line 1001");
  EXPECT_EQ(mode(), 0600u);
}

// Two writers at once, each a line at a time: every line of both is there,
// also across a cut.
TEST_F(PosixHistoryFileTest, TwoWritersKeepEveryLine) {
  for (int lines_before : {0, 900}) {
    std::string lines;
    for (int i = 0; i < lines_before; ++i) lines += "old " + std::to_string(i) + "\n";
    write(lines);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
      writers[w] = ::fork();
      if (writers[w] == 0) {
        for (int i = 0; i < 200; ++i)
          append("writer " + std::to_string(w) + " " + std::to_string(i));
        ::_exit(0);
      }
    }
    for (pid_t writer : writers) ::waitpid(writer, nullptr, 0);
    std::vector<std::string> loaded = load();
    std::string all = "\n" + read();
    if (lines_before == 0) {
      EXPECT_EQ(loaded.size(), 400u);
    }
    EXPECT_LE(loaded.size(), PosixHistoryFile::MOST_LINES);
    // Each line written after the last cut is there, once.
    for (int w = 0; w < 2; ++w) {
      for (int i = 199; i >= 150; --i) {
        std::string line = "\nwriter " + std::to_string(w) + " " + std::to_string(i) + "\n";
        EXPECT_NE(all.find(line), std::string::npos) << lines_before << line;
        EXPECT_EQ(all.find(line), all.rfind(line)) << lines_before << line;
      }
    }
  }
}

}  // namespace
}  // namespace druv
