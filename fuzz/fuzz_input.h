// The input format that the fuzz targets share, readable in a seed file:
//
//   HEAD
//   %% NAME
//   CONTENT
//   %% NAME
//   ...
//
// HEAD is whatever the target takes first (console input, or a short header
// line); every "\n%% " starts a file named by the rest of its line, whose
// content runs up to the next "\n%% " or the end.  A name beginning with '*'
// makes a file that cannot be deleted.
#ifndef DRUV_FUZZ_FUZZ_INPUT_H_
#define DRUV_FUZZ_FUZZ_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "editor/scripted_terminal.h"
#include "fake_platform.h"
#include "machine.h"

namespace druv_fuzz {

struct FuzzInput {
  std::string head;
  std::vector<std::pair<std::string, std::string>> files;  // name, content
};

FuzzInput parse_fuzz_input(const std::uint8_t* data, std::size_t size);

// What a terminal sends, for the line editor's targets: bytes, in which
// 0xFF and a letter is an event instead: S a silence, L a pause, P and a
// byte a pause of ten times that many milliseconds, A the answer to the
// question asked, W and two bytes a resize to that many columns and rows,
// C a SIGCONT, Z a stop and fg, I a SIGINT; 0xFF 0xFF is the byte 0xFF.
// Anything else after 0xFF is nothing.
std::vector<druv::Event> terminal_script(const std::uint8_t* data, std::size_t size);

// Puts the files of INPUT into FAKE; later files of one name win.
void install_files(druv::FakePlatform& fake, const FuzzInput& input);

// Empties the whole shell state, every byte, so that one run cannot
// depend on the one before.
void clear_shell_state();

// Every LF that DRUV writes must go out as CR LF.
bool every_line_feed_follows_cr(const std::string& output);

// Every string field of the shell state ends inside its buffer.
bool shell_strings_terminated();

// The console read stops at a line boundary: at the end of INPUT, just
// after a LF, or just after the Ctrl-Z that ended it.
bool consumed_whole_lines(const std::string& input, std::size_t consumed);

// Stops the fuzzer with a message; an assertion that survives NDEBUG.
[[noreturn]] void fail(const char* what);
inline void check(bool condition, const char* what) {
  if (!condition) fail(what);
}

}  // namespace druv_fuzz

#endif  // DRUV_FUZZ_FUZZ_INPUT_H_
