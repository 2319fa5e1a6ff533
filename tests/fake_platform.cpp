/*
 * Stands in for the machine with strings and maps: console reads advance an offset through the
 * scripted input, and output gathers in one string that is searched backwards for the unfinished
 * line. Opening a file copies its contents aside and hands out a reader on the copy, so later
 * changes to the file map do not reach it.
 */
#include "fake_platform.h"

#include <algorithm>

namespace druv {

namespace {

// Owns neither pointer: the content and the counter must outlive it. The counter rises and falls
// with its lifetime, so a file left open shows as a nonzero count.
class FakeInputFile : public InputFile {
 public:
  FakeInputFile(const std::string* content, int* open_files)
      : content_(content), open_files_(open_files) {
    ++*open_files_;
  }
  ~FakeInputFile() override { --*open_files_; }

  std::size_t read(unsigned char* buffer, std::size_t size) override {
    std::size_t length = std::min(size, content_->size() - next_);
    content_->copy(reinterpret_cast<char*>(buffer), length, next_);
    next_ += length;
    return length;
  }

 private:
  const std::string* content_;
  std::size_t next_ = 0;
  int* open_files_;
};

}  // namespace

std::string EditedRead::text() const {
  static const char* const KIND_NAMES[] = {"KEY", "ANSWER", "COMMAND"};
  return std::string(KIND_NAMES[static_cast<int>(kind)]) + " " + std::to_string(limit) + " [" +
         prompt + "]";
}

std::string command_tail_bytes(const CommandTail& tail) {
  // The count byte leaves out itself and the CR, hence the 2: a count of 3 gives 5 bytes.
  return std::string(reinterpret_cast<const char*>(tail.bytes), tail.bytes[0] + 2u);
}

std::size_t StringSource::read(unsigned char* buffer, std::size_t size) {
  ++reads;
  std::size_t length = std::min(one_at_a_time_ ? std::size_t{1} : size, bytes_.size() - next_);
  bytes_.copy(reinterpret_cast<char*>(buffer), length, next_);
  next_ += length;
  return length;
}

FakePlatform::FakePlatform(std::string console_input)
    : Platform(static_cast<OutputSink&>(*this), 0) {
  // A member of the FakeSetup base, so the initializer list cannot name it.
  input = std::move(console_input);
}

void FakePlatform::write_blanks_at_cursor(unsigned count) {
  blank_writes.push_back(count);
  // Blanks run on into the next row and stop at the page's end: from row 1, column 78, four of
  // them end at row 2, column 1. Attributes and the cursor stay as they were.
  unsigned cell = cursor_.row * SCREEN_COLUMNS + cursor_.column;
  for (unsigned i = 0; i < count && cell < SCREEN_ROWS * SCREEN_COLUMNS; ++i, ++cell) {
    page[cell / SCREEN_COLUMNS][cell % SCREEN_COLUMNS].character = ' ';
  }
}

const char* FakePlatform::environment_value(const char* name) {
  environment_lookups.push_back(name);
  auto found = environment.find(name);
  return found == environment.end() ? nullptr : found->second.c_str();
}

int FakePlatform::execute_program(const char* path, const CommandTail& tail, ProgramEnd& end) {
  ExecutedProgram program{path, command_tail_bytes(tail)};
  executed.push_back(program);
  if (on_execute) on_execute(program);
  // Read after the hook, so on_execute can still choose how this program ends.
  end = program_end;
  return exec_result;
}

bool FakePlatform::open_for_reading(const char* name, FileRule rule, InputFileSlot& slot) {
  slot.close();
  auto found = files.find(name);
  if (found == files.end() || unreadable.count(name) != 0) return false;
  if (rule == FileRule::REGULAR_ONLY && devices.count(name) != 0) return false;
  // A list, because the addresses of its elements hold while later files are added.
  opened_.push_back(found->second);
  slot.place<FakeInputFile>(&opened_.back(), &open_files);
  return true;
}

bool FakePlatform::same_file(const char* first, const char* second) {
  auto identity = [this](const std::string& name) {
    // Follows one link only, so each link must name the final file itself.
    auto link = links.find(name);
    return link == links.end() ? name : link->second;
  };
  return files.count(first) != 0 && files.count(second) != 0 && identity(first) == identity(second);
}

bool FakePlatform::delete_file(const char* name) {
  if (undeletable.count(name) || files.erase(name) == 0) return false;
  deleted.push_back(name);
  return true;
}

int FakePlatform::read_console_byte() {
  if (next_input_ >= input.size()) return END_OF_TEXT;
  // The cast keeps bytes from 0x80 up positive where char is signed.
  return static_cast<unsigned char>(input[next_input_++]);
}

bool FakePlatform::take_unfinished_console_line(OutputBuffer::UnfinishedLine& line) {
  // The prompt is what follows the last newline written; the line read
  // last ended with a newline of its own.
  std::size_t line_start = output.rfind('\n');
  line_start = line_start == std::string::npos ? 0 : line_start + 1;
  // Skips what an earlier call took. After "A\n> " the first call gives "> " and true; if "x" is
  // then written, the next gives "x" and false. OUTPUT must only grow between calls.
  std::size_t from = std::max(line_start, line_taken_up_to_);
  std::size_t length = std::min(output.size() - from, sizeof line - 1);
  output.copy(line, length, from);
  line[length] = '\0';
  line_taken_up_to_ = output.size();
  return from == line_start;
}

void FakePlatform::list_folder(const char* folder, FolderVisitor& visitor) {
  std::string prefix = folder;
  auto visit = [&](const std::string& path, bool is_folder) {
    // A plain prefix match, so FOLDER must end with its slash: "a/" gives "b" for "a/b" and passes
    // over "a/b/c".
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return;
    std::string name = path.substr(prefix.size());
    if (name.find('/') == std::string::npos) visitor.entry(name.c_str(), is_folder);
  };
  for (const auto& file : files) visit(file.first, directories.count(file.first) != 0);
  for (const std::string& directory : directories) {
    // A name in both sets was already visited as a folder above.
    if (files.count(directory) == 0) visit(directory, true);
  }
}

LineReadResult FakeLineReader::read_line(const LinePrompt& prompt, LineKind kind, int limit,
                                         ConsoleLine& line) {
  // Recorded first, so a read that meets the end counts too; LIMIT is noted but does not cut the
  // line.
  reads.push_back({std::string(prompt.text, prompt.length), kind, limit});
  if (next_line_ >= lines_.size()) return LineReadResult::END;
  std::string next = lines_[next_line_++];
  line.too_long = next.rfind(TOO_LONG, 0) == 0;
  if (line.too_long) next.erase(0, sizeof TOO_LONG - 1);
  std::size_t length = std::min(next.size(), EDIT_CAPACITY);
  next.copy(line.text, length);
  line.text[length] = '\n';
  // The newline counts: "DIR" gives 4.
  line.length = length + 1;
  return LineReadResult::LINE;
}

}  // namespace druv
