// The platform on POSIX: standard input read a byte at a time, standard
// error buffered, VT100 sequences for the video page when standard error
// is a terminal, and programs started with posix_spawn.
#ifndef DRUV_PLATFORM_POSIX_PLATFORM_H_
#define DRUV_PLATFORM_POSIX_PLATFORM_H_

#include <cstddef>

#include "platform/output_buffer.h"
#include "platform/platform.h"

namespace druv {

class PosixPlatform : public Platform {
 public:
  PosixPlatform();
  ~PosixPlatform() override;

  int read_console_byte() override;
  Terminal* terminal() override;
  HistoryFile* history_file() override;

  void set_cursor_position(CursorPosition position) override;
  CursorPosition cursor_position() override { return cursor_; }
  void write_blanks_at_cursor(unsigned count) override;

  std::uint32_t free_paragraphs() override;
  const char* environment_value(const char* name) override;
  int execute_program(const char* path, const CommandTail& tail, ProgramEnd& end) override;
  [[noreturn]] void exit_program(int status) override;

 private:
  void write_video(const char* data, std::size_t length);
  void move_terminal_cursor(CursorPosition position);

  bool video_on_terminal_ = false;
  int input_flags_ = -1;  // standard input's file status flags at start
  CursorPosition cursor_{0, 0};
  Terminal* terminal_ = nullptr;  // looked for at the first line read
  bool terminal_looked_for_ = false;
};

}  // namespace druv

#endif  // DRUV_PLATFORM_POSIX_PLATFORM_H_
