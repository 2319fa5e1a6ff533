// Test doubles for the platform: scripted console input, captured output,
// an in-memory 80 x 25 video page, in-memory files, a fake environment and
// a recording program execution.  Ending the program ends the run of
// run_program (program_run.h) in progress.  It needs no test framework:
// the fuzz targets run on it too.  The GoogleTest fixture around it is in
// fake_platform_test.h.
#ifndef DRUV_TESTS_FAKE_PLATFORM_H_
#define DRUV_TESTS_FAKE_PLATFORM_H_

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/line_reader.h"
#include "crlf.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "program_run.h"

namespace druv {

using druv_test::crlf;

// Bytes from a string: a block at a time, as files give them, or one at a
// time, as the console does.  Counts how often it is asked, also past its end.
class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes, bool one_at_a_time = false)
      : bytes_(std::move(bytes)), one_at_a_time_(one_at_a_time) {}
  std::size_t read(unsigned char* buffer, std::size_t size) override;
  int reads = 0;

 private:
  std::string bytes_;
  bool one_at_a_time_;
  std::size_t next_ = 0;
};

struct VideoCell {
  char character = 'x';
  std::uint8_t attribute = 0x07;
};

// One line read with the fake line reader: what the prompt still unwritten
// said, what the line was for and how long it could be.
struct EditedRead {
  std::string prompt;
  LineKind kind;
  int limit;
  // "KIND LIMIT [PROMPT]", as "COMMAND 80 [System (<CR> to return)> ]".
  std::string text() const;
};

// The bytes that TAIL takes up: the count byte, the text and the CR.
std::string command_tail_bytes(const CommandTail& tail);

// One program started through execute_program.
struct ExecutedProgram {
  std::string path;
  std::string tail;  // the whole DOS command tail, count byte first
  // The command line carried by the tail.
  std::string line() const {
    CommandTail bytes{};
    tail.copy(reinterpret_cast<char*>(bytes.bytes), sizeof bytes.bytes);
    CommandTailParts parts = split_command_tail(bytes);
    return std::string(parts.line, parts.line_length);
  }
};

// What a test sets up: the machine as the code under test finds it.  One
// struct, so that a new FakePlatform can take all of it from the last one.
struct FakeSetup {
  std::string input;  // the console input
  std::map<std::string, std::string> files;
  std::set<std::string> undeletable;
  std::set<std::string> unreadable;  // files that exist but do not open
  std::set<std::string> directories;
  std::set<std::string> devices;             // files that are no regular files
  std::map<std::string, std::string> links;  // a name and the file it is another name of
  std::map<std::string, std::string> environment;
  std::uint32_t paragraphs = 0xFFF0;
  int exec_result = 0;
  ProgramEnd program_end;  // how each program that runs ends
  std::function<void(const ExecutedProgram&)> on_execute;
};

// The machine and its files at once, as a test sets them up.
// Console output goes straight to OUTPUT, unbuffered.
class FakePlatform : public Platform, public FileSystem, public FakeSetup, private OutputSink {
 public:
  // What a test looks at.
  std::string output;
  std::vector<ExecutedProgram> executed;
  std::vector<unsigned> blank_writes;
  std::vector<std::string> deleted;
  VideoCell page[SCREEN_ROWS][SCREEN_COLUMNS];
  int flushes = 0;
  std::size_t flushed_length = 0;  // how much of output the last flush covered
  int open_files = 0;
  int memory_probes = 0;
  std::vector<std::string> environment_lookups;

  explicit FakePlatform(std::string console_input = "");
  explicit FakePlatform(FakeSetup setup)
      : Platform(static_cast<OutputSink&>(*this), 0), FakeSetup(std::move(setup)) {}

  // All that was set up, to copy whole.
  const FakeSetup& setup() const { return *this; }

  int read_console_byte() override;
  Terminal* terminal() override { return nullptr; }
  HistoryFile* history_file() override { return nullptr; }
  void flush_console() override {
    ++flushes;
    flushed_length = output.size();
  }
  // The output is written as it comes: what follows the last newline and
  // the last line taken stays in it.
  bool take_unfinished_console_line(OutputBuffer::UnfinishedLine& line) override;
  void set_cursor_position(CursorPosition position) override { cursor_ = position; }
  CursorPosition cursor_position() override { return cursor_; }
  void write_blanks_at_cursor(unsigned count) override;
  std::uint32_t free_paragraphs() override {
    ++memory_probes;
    return paragraphs;
  }
  const char* environment_value(const char* name) override;
  int execute_program(const char* path, const CommandTail& tail, ProgramEnd& end) override;
  bool open_for_reading(const char* name, FileRule rule, InputFileSlot& slot) override;
  bool file_exists(const char* name) override {
    return files.count(name) != 0 && directories.count(name) == 0;
  }
  bool same_file(const char* first, const char* second) override;
  bool delete_file(const char* name) override;
  bool is_directory(const char* name) override { return directories.count(name) != 0; }
  // The files and directories whose names are FOLDER and one more part.
  void list_folder(const char* folder, FolderVisitor& visitor) override;
  [[noreturn]] void exit_program(int status) override { end_program_run(status); }

  // How much of the console input has been read.
  std::size_t input_consumed() const { return next_input_; }

 private:
  void write_out(const char* data, std::size_t length) override { output.append(data, length); }

  std::size_t next_input_ = 0;
  std::size_t line_taken_up_to_ = 0;
  CursorPosition cursor_{0, 0};
  // What each file opened held, kept here: a run that ends the program
  // leaves its open files undestroyed, and they own nothing.
  std::list<std::string> opened_;
};

// A line reader, as DRUV's editor is at a terminal: each line is the next
// of LINES, and the end of input follows the last.  Records each read.
// A line that starts with TOO_LONG is given as a line too long, the rest
// its text.
class FakeLineReader : public LineReader {
 public:
  static constexpr char TOO_LONG[] = "(too long)";

  // The prompts come through PLATFORM's console output, as DRUV's do.
  FakeLineReader(FakePlatform&, std::vector<std::string> lines) : lines_(std::move(lines)) {}
  LineReadResult read_line(const LinePrompt& prompt, LineKind kind, int limit,
                           ConsoleLine& line) override;

  std::vector<EditedRead> reads;

 private:
  std::vector<std::string> lines_;
  std::size_t next_line_ = 0;
};

}  // namespace druv

#endif  // DRUV_TESTS_FAKE_PLATFORM_H_
