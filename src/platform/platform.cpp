/*
 * Keeps the platform and the file system in use as plain pointers and gives the program one way to
 * end. Each pointer must be set before its accessor is called, as that dereferences it at once.
 */
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/file_system.h"

namespace druv {

namespace {
constexpr int READ_ERROR_STATUS = 2;

Platform* current_platform = nullptr;
FileSystem* current_file_system = nullptr;
}  // namespace

Platform& platform() { return *current_platform; }

void set_platform(Platform* platform) { current_platform = platform; }

FileSystem& file_system() { return *current_file_system; }

void set_file_system(FileSystem* files) { current_file_system = files; }

void end_program(int status) {
  platform().flush_console();
  platform().exit_program(status);
  std::abort();  // no platform returns from exit_program
}

void end_on_read_error(const char* reason) {
  char message[160];
  int length =
      std::snprintf(message, sizeof message, "\r\n=> Cannot read standard input: %s\r\n", reason);
  if (length > 0) {
    // snprintf returns the untruncated length: a REASON of 200 characters gives 235, so 159 bytes
    // go out, without the terminator.
    platform().write_console(message,
                             std::min(static_cast<std::size_t>(length), sizeof message - 1));
  }
  end_program(READ_ERROR_STATUS);
}

}  // namespace druv
