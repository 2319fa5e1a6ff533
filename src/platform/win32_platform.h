// The platform on Win32: standard input and error in binary mode, standard
// input read without reading ahead of a child, the console API for the
// video page when standard error is a console, and programs started with
// CreateProcessA.
#ifndef DRUV_PLATFORM_WIN32_PLATFORM_H_
#define DRUV_PLATFORM_WIN32_PLATFORM_H_

#include <cstddef>
#include <string>

#include "platform/output_buffer.h"
#include "platform/platform.h"

namespace druv {

class Win32Platform : public Platform {
 public:
  Win32Platform();
  ~Win32Platform() override;

  int read_console_byte() override;
  // The console's own line input edits and recalls lines.
  Terminal* terminal() override { return nullptr; }
  HistoryFile* history_file() override { return nullptr; }

  void set_cursor_position(CursorPosition position) override;
  CursorPosition cursor_position() override;
  void write_blanks_at_cursor(unsigned count) override;

  std::uint32_t free_paragraphs() override;
  const char* environment_value(const char* name) override;
  int execute_program(const char* path, const CommandTail& tail, ProgramEnd& end) override;
  [[noreturn]] void exit_program(int status) override;

 private:
  void* input_handle_;
  void* error_handle_;
  std::string environment_copy_;  // the value last looked up
};

}  // namespace druv

#endif  // DRUV_PLATFORM_WIN32_PLATFORM_H_
