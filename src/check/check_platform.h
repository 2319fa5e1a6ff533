// The platform druv-check runs DRUV's reading code on: files are opened in
// the directory being checked, console output (such as "Invalid option") is
// dropped, and there is no console input, screen or program execution.
#ifndef DRUV_CHECK_CHECK_PLATFORM_H_
#define DRUV_CHECK_CHECK_PLATFORM_H_

#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace druv {

// NAME in DIRECTORY: "DIRECTORY/NAME", or NAME alone for an empty DIRECTORY.
std::string path_in_directory(const std::string& directory, const char* name);

class CheckPlatform : public Platform {
 public:
  // Opens files in DIRECTORY through MACHINE, the platform of the machine.
  CheckPlatform(std::string directory, Platform& machine);

  int read_console_byte() override { return END_OF_TEXT; }
  Terminal* terminal() override { return nullptr; }
  void write_console(const char*, std::size_t) override {}
  void flush_console() override {}
  void set_cursor_position(CursorPosition) override {}
  CursorPosition cursor_position() override { return {0, 0}; }
  void write_blanks_at_cursor(unsigned) override {}
  std::uint32_t free_paragraphs() override { return 0; }
  const char* environment_value(const char*) override { return nullptr; }
  int execute_program(const char*, const CommandTail&, ProgramEnd&) override { return 1; }
  bool open_for_reading(const char* name, FileRule rule, InputFileSlot& slot) override;
  bool file_exists(const char* name) override;
  bool same_file(const char* first, const char* second) override;
  bool delete_file(const char*) override { return false; }
  bool is_directory(const char* name) override;
  [[noreturn]] void exit_program(int status) override { std::exit(status); }

 private:
  std::string directory_;
  Platform& machine_;
};

}  // namespace druv

#endif  // DRUV_CHECK_CHECK_PLATFORM_H_
