// Fuzzes the whole menu on the platform test double: any console bytes
// (HEAD) with any data files.  A file named "!" holds flags instead:
// 'c' leaves COMSPEC unset, 'm' leaves too little free memory, 'x' makes
// starting the interpreter fail, 'a' makes every name open as an empty
// file until it is deleted (so that typed names of any length exist).  The run must end when the
// input ends, start only the children that its input asked for, and keep every text inside its
// buffer.
#include <cstring>
#include <string>

#include "console/program_runner.h"
#include "console/console_input.h"
#include "fuzz_input.h"
#include "menu/main_loop.h"
#include "state/shell_state.h"
#include "tools/tool_table.h"

using namespace druv;
using namespace druv_fuzz;

namespace {

constexpr char INTERPRETER[] = "/fuzz/command";

class OpenAnyPlatform : public FakePlatform {
 public:
  using FakePlatform::FakePlatform;
  bool open_any = false;
  std::size_t made = 0;  // files that came into being by being opened

  bool open_for_reading(const char* name, FileRule rule, InputFileSlot& slot) override {
    if (open_any && files.count(name) == 0 && !was_deleted(name)) {
      files[name] = "";
      ++made;
    }
    return FakePlatform::open_for_reading(name, rule, slot);
  }

 private:
  bool was_deleted(const std::string& name) const {
    for (const std::string& gone : deleted) {
      if (gone == name) return true;
    }
    return false;
  }
};

bool is_tool_line(const std::string& line) {
  for (const ToolEntry& tool : TOOLS) {
    const char* program = tool.program;
    std::size_t length = std::strlen(program);
    if (line.compare(0, length, program) == 0 &&
        (line.size() == length || line.compare(length, 2, " -") == 0)) {
      return true;
    }
  }
  return false;
}

// The tail of a run the test double can expect: count byte = line length
// + 3, "/C ", a line of at most 123 characters without NUL, then CR; and a
// line that is a tool's command line or was typed at the console.
void check_child(const ExecutedProgram& program, const std::string& console) {
  check(program.path == INTERPRETER, "the interpreter is COMSPEC");
  const std::string& tail = program.tail;
  check(tail.size() >= 5, "a tail holds at least the count, \"/C \" and CR");
  std::size_t count = static_cast<unsigned char>(tail[0]);
  check(count + 2 == tail.size() && tail.compare(1, 3, "/C ") == 0 && tail.back() == '\r',
        "a well-formed command tail");
  std::string line = program.line();
  check(line.size() <= MAX_COMMAND_LENGTH && line.size() + 3 == count, "the count fits the line");
  check(line.find('\0') == std::string::npos, "no NUL inside the line");
  check(is_tool_line(line) || console.find(line) != std::string::npos,
        "only tool runs and typed lines are run");
}

// Lines that begin with d or D: the most deletions the input can ask for.
std::size_t lines_starting_with_d(const std::string& console) {
  std::size_t count = 0;
  bool line_start = true;
  for (char c : console) {
    if (line_start && (c == 'd' || c == 'D')) ++count;
    line_start = c == '\n';
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input = parse_fuzz_input(data, size);
  OpenAnyPlatform fake(input.head);
  install_files(fake, input);
  std::string flags;
  if (auto found = fake.files.find("!"); found != fake.files.end()) {
    flags = found->second;
    fake.files.erase(found);
  }
  if (flags.find('c') == std::string::npos) fake.environment["COMSPEC"] = INTERPRETER;
  if (flags.find('m') != std::string::npos) fake.paragraphs = MIN_FREE_PARAGRAPHS - 1;
  if (flags.find('x') != std::string::npos) fake.exec_result = 2;
  fake.open_any = flags.find('a') != std::string::npos;
  std::size_t files_before = fake.files.size();
  install_machine(&fake, &fake);
  clear_shell_state();

  int status = run_program(run_main_loop);

  check(status == 0, "the menu ends with status 0: no internal error is reachable");
  check(consumed_whole_lines(input.head, fake.input_consumed()), "the run ends on a whole line");
  // The input ends at a prompt: only the help viewer prompts with a file open.
  check(fake.open_files <= 1, "every file but the help file is closed at the end");
  check(shell_strings_terminated(), "every text ends inside its buffer");
  check(every_line_feed_follows_cr(fake.output), "line ends go out as CR LF");
  if (flags.find_first_of("cm") != std::string::npos)
    check(fake.executed.empty(), "refused runs start nothing");
  for (const ExecutedProgram& program : fake.executed) check_child(program, input.head);
  check(fake.deleted.size() <= lines_starting_with_d(input.head), "a file is deleted only on D");
  check(fake.files.size() + fake.deleted.size() == files_before + fake.made,
        "files go only by deletion");
  for (const std::string& name : fake.deleted)
    check(!fake.undeletable.count(name), "undeletable stays");
  install_machine(nullptr, nullptr);
  return 0;
}
