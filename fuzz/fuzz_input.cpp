/*
 * Cuts a fuzzer's bytes into a head and named files, or into a list of terminal events, and holds
 * the checks that targets make afterwards. Both parsers take any bytes and refuse none. The shell
 * state is global and outlives one input, so a target that uses it clears it before the run. The
 * predicates only report; fail() is what stops the process.
 */
#include "fuzz_input.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "state/shell_state.h"

namespace druv_fuzz {

namespace {

constexpr char FILE_MARK[] = "\n%% ";
// Without the closing NUL this is 4; a mark at the very start of the input lacks the newline and
// takes 3.
constexpr std::size_t FILE_MARK_LENGTH = sizeof FILE_MARK - 1;
constexpr char UNDELETABLE_MARK = '*';
constexpr char CONTROL_Z = 0x1A;

bool terminated(const char* text, std::size_t size) {
  return std::memchr(text, '\0', size) != nullptr;
}

constexpr std::uint8_t EVENT_MARK = 0xFF;
constexpr int MOST_COLUMNS = 160;
constexpr int MOST_ROWS = 50;
constexpr int INTERRUPT = 2;
constexpr int CONTINUED = 18;
constexpr int TERMINAL_STOP = 20;

}  // namespace

std::vector<druv::Event> terminal_script(const std::uint8_t* data, std::size_t size) {
  std::vector<druv::Event> events;
  std::string bytes;
  // Must run before an event is added, or bytes sent earlier would come after it.
  auto flush_bytes = [&events, &bytes] {
    if (!bytes.empty()) events.push_back(druv::typed(bytes));
    bytes.clear();
  };
  for (std::size_t at = 0; at < size; ++at) {
    // A lone 0xFF at the end has no letter after it and stays an ordinary byte.
    if (data[at] != EVENT_MARK || at + 1 == size) {
      bytes += static_cast<char>(data[at]);
      continue;
    }
    std::uint8_t event = data[++at];
    if (event == EVENT_MARK) {
      bytes += static_cast<char>(EVENT_MARK);
      continue;
    }
    // Even an unknown letter ends the run of bytes here, so the bytes around it become two typed
    // events.
    flush_bytes();
    switch (event) {
      case 'S': events.push_back(druv::silence()); break;
      case 'L': events.push_back(druv::later()); break;
      case 'P':
        if (at + 1 < size) events.push_back(druv::pause(10 * data[++at]));
        break;
      case 'A': events.push_back(druv::answer()); break;
      case 'C': events.push_back(druv::signal(CONTINUED, druv::SignalAction::CONTINUE)); break;
      case 'I': events.push_back(druv::signal(INTERRUPT, druv::SignalAction::END)); break;
      case 'Z':
        events.push_back(druv::signal(TERMINAL_STOP, druv::SignalAction::STOP,
                                      "^Z\r\n[1]+  Stopped\r\n$ fg\r\n"));
        break;
      case 'W':
        // With fewer than two bytes left, W does nothing and the rest is read as input. Sizes
        // start at 1: the bytes 200 and 50 give 41 columns and 1 row.
        if (at + 2 < size) {
          events.push_back(
              druv::resized(1 + data[at + 1] % MOST_COLUMNS, 1 + data[at + 2] % MOST_ROWS));
          at += 2;
        }
        break;
      default: break;
    }
  }
  flush_bytes();
  return events;
}

FuzzInput parse_fuzz_input(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  FuzzInput input;
  // A leading "%% " (no newline before it) starts a file at once.
  bool leading = text.compare(0, FILE_MARK_LENGTH - 1, FILE_MARK + 1) == 0;
  std::size_t mark = leading ? 0 : text.find(FILE_MARK);
  // With no mark at all this sum wraps around, but the loop is then skipped and the head is the
  // whole text. For "dir\n%% a\nhi" the mark is at 3 and the name starts at 7.
  std::size_t start = leading ? FILE_MARK_LENGTH - 1 : mark + FILE_MARK_LENGTH;
  input.head = text.substr(0, mark);
  while (mark != std::string::npos) {
    mark = text.find(FILE_MARK, start);
    std::string chunk =
        text.substr(start, mark == std::string::npos ? std::string::npos : mark - start);
    std::size_t name_end = chunk.find('\n');
    std::string name = chunk.substr(0, name_end);
    // The newline that begins the next mark is not content, so a file ending in a line feed needs
    // an empty line before that mark.
    std::string content = name_end == std::string::npos ? "" : chunk.substr(name_end + 1);
    input.files.emplace_back(std::move(name), std::move(content));
    start = mark + FILE_MARK_LENGTH;
  }
  return input;
}

void install_files(druv::FakePlatform& fake, const FuzzInput& input) {
  for (const auto& [name, content] : input.files) {
    if (!name.empty() && name[0] == UNDELETABLE_MARK) {
      std::string plain = name.substr(1);
      fake.files[plain] = content;
      // The name stays undeletable even if a later plain entry replaces its content.
      fake.undeletable.insert(plain);
    } else {
      fake.files[name] = content;
    }
  }
}

// Filling with zero bytes is valid only while ShellState is trivially copyable; a std::string
// member would be corrupted.
void clear_shell_state() { std::memset(&druv::shell, 0, sizeof druv::shell); }

bool every_line_feed_follows_cr(const std::string& output) {
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (output[i] == '\n' && (i == 0 || output[i - 1] != '\r')) return false;
  }
  return true;
}

bool shell_strings_terminated() {
  const druv::ShellState& s = druv::shell;
  if (!terminated(s.command_line, sizeof s.command_line) ||
      !terminated(s.input_name, sizeof s.input_name) ||
      !terminated(s.output_name, sizeof s.output_name)) {
    return false;
  }
  for (int slot = 0; slot < druv::OPTION_SLOTS; ++slot) {
    if (!terminated(s.options.entry[slot], druv::OPTION_TEXT_SIZE) ||
        !terminated(s.options.description[slot], druv::OPTION_TEXT_SIZE) ||
        !terminated(s.options.value[slot], druv::OPTION_TEXT_SIZE)) {
      return false;
    }
  }
  return true;
}

bool consumed_whole_lines(const std::string& input, std::size_t consumed) {
  // Comes first so that empty input with nothing consumed passes; the next line then keeps the
  // index below in range.
  if (consumed == input.size()) return true;
  if (consumed == 0 || consumed > input.size()) return false;
  char last = input[consumed - 1];
  return last == '\n' || last == CONTROL_Z;
}

void fail(const char* what) {
  std::fprintf(stderr, "\nfuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace druv_fuzz
