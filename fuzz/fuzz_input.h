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

#include "fake_platform.h"

namespace druv_fuzz {

struct FuzzInput {
  std::string head;
  std::vector<std::pair<std::string, std::string>> files;  // name, content
};

FuzzInput parse_fuzz_input(const std::uint8_t* data, std::size_t size);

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
