#include "platform/posix_platform.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bounded_string.h"
#include "platform/posix_history_file.h"
#include "platform/posix_input_flags.h"
#include "platform/posix_terminal.h"
#include "platform/posix_write.h"
#include "platform/terminal_sequences.h"

extern char** environ;

namespace druv {

namespace {

constexpr int STANDARD_INPUT = 0;
constexpr int STANDARD_OUTPUT = 1;
constexpr int STANDARD_ERROR = 2;
constexpr std::uint32_t GRANTED_PARAGRAPHS = 0xFFF0;
constexpr unsigned PAGE_CELLS = SCREEN_ROWS * SCREEN_COLUMNS;

// Blanks for a row of the page; longer stretches go out a row at a time.
constexpr char BLANK_ROW[SCREEN_COLUMNS + 1] =
    "                                                                                ";

// The DOS EXEC error code for a failure to start a program.
int exec_error_code(int error) {
  switch (error) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM: return 5;
    case ENOMEM:
    case E2BIG: return 8;
    case ENOEXEC: return 11;
    default: return 1;
  }
}

// Opens on /dev/null each of descriptors 0, 1 and 2 that is closed, so that
// no file DRUV or a tool opens takes a standard stream's number.
void open_closed_standard_streams() {
  for (int fd = 0; fd <= STANDARD_ERROR; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    int null = ::open("/dev/null", fd == STANDARD_INPUT ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) ::close(null);  // a lower one was free after all
  }
}

// Waits until standard input has something to read: a child may have left
// it non-blocking.
void wait_for_input() {
  struct pollfd input {
    STANDARD_INPUT, POLLIN, 0
  };
  while (::poll(&input, 1, -1) < 0 && errno == EINTR) {
  }
}

// Output that cannot be written (a closed pipe, say) is dropped.
class StandardError : public OutputSink {
 public:
  void write_out(const char* data, std::size_t length) override {
    write_all(STANDARD_ERROR, data, length);
  }
};

StandardError standard_error;

}  // namespace

PosixPlatform::PosixPlatform() : Platform(standard_error) {
  open_closed_standard_streams();
  // Output that nobody reads any more is dropped; DRUV goes on.
  ::signal(SIGPIPE, SIG_IGN);
  // Ignored SIGCHLD, as a parent can hand it on, would have children reaped
  // unwaited and their statuses lost.
  ::signal(SIGCHLD, SIG_DFL);
  input_flags_ = ::fcntl(STANDARD_INPUT, F_GETFL);
  video_on_terminal_ = ::isatty(STANDARD_ERROR) == 1;
}

PosixPlatform::~PosixPlatform() { flush_console(); }

int PosixPlatform::read_console_byte() {
  for (;;) {
    unsigned char byte;
    ssize_t got = ::read(STANDARD_INPUT, &byte, 1);
    if (got == 1) return byte;
    if (got == 0) return END_OF_TEXT;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      wait_for_input();
      continue;
    }
    end_on_read_error(std::strerror(errno));
  }
}

// The terminal's failure to read ends DRUV as the console's does.
namespace {
void fail_reading(int error) { end_on_read_error(std::strerror(error)); }
}  // namespace

Terminal* PosixPlatform::terminal() {
  if (!terminal_looked_for_) {
    terminal_ = PosixTerminal::open(console_, fail_reading, input_flags_);
    terminal_looked_for_ = true;
  }
  return terminal_;
}

HistoryFile* PosixPlatform::history_file() {
  static PosixHistoryFile file = PosixHistoryFile::of_user();
  return &file;
}

void PosixPlatform::write_video(const char* data, std::size_t length) {
  if (video_on_terminal_) write_console(data, length);
}

void PosixPlatform::move_terminal_cursor(CursorPosition position) {
  char sequence[16];
  int length =
      std::snprintf(sequence, sizeof sequence, CURSOR_TO, static_cast<int>(position.row) + 1,
                    static_cast<int>(position.column) + 1);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof sequence) return;
  write_video(sequence, static_cast<std::size_t>(length));
}

void PosixPlatform::set_cursor_position(CursorPosition position) {
  cursor_ = position;
  move_terminal_cursor(position);
}

void PosixPlatform::write_blanks_at_cursor(unsigned count) {
  if (!video_on_terminal_ || count == 0) return;
  unsigned start = cursor_.row * SCREEN_COLUMNS + cursor_.column;
  if (start + count >= PAGE_CELLS) {
    write_video(ERASE_BELOW, sizeof ERASE_BELOW - 1);
    return;
  }
  for (unsigned left = count; left > 0;) {
    unsigned part = std::min(left, static_cast<unsigned>(SCREEN_COLUMNS));
    write_video(BLANK_ROW, part);
    left -= part;
  }
  move_terminal_cursor(cursor_);
}

std::uint32_t PosixPlatform::free_paragraphs() {
  long pages = ::sysconf(_SC_AVPHYS_PAGES);
  long page_size = ::sysconf(_SC_PAGESIZE);
  if (pages < 0 || page_size <= 0) return GRANTED_PARAGRAPHS;
  unsigned long long paragraphs =
      static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(page_size) / 16;
  return paragraphs >= GRANTED_PARAGRAPHS ? GRANTED_PARAGRAPHS
                                          : static_cast<std::uint32_t>(paragraphs);
}

const char* PosixPlatform::environment_value(const char* name) { return std::getenv(name); }

// As a careful system() runs a program: SIGINT and SIGQUIT ignored while
// the child runs, so that the break key stops the child and not DRUV; the
// child given them back as DRUV found them, and SIGPIPE, which DRUV
// ignores, with its default action; the wait retried when a signal
// interrupts it; the signals restored.  A set-up that fails starts
// nothing, as the break key would end DRUV along with the child.
int PosixPlatform::execute_program(const char* path, const CommandTail& tail, ProgramEnd& end) {
  // The interpreter gets the switch and the line as two arguments; a part
  // of a command tail always fits.
  CommandTailParts parts = split_command_tail(tail);
  char switch_word[COMMAND_TAIL_SIZE];
  char line[COMMAND_TAIL_SIZE];
  copy_bytes(switch_word, parts.switch_word, parts.switch_length);
  copy_bytes(line, parts.line, parts.line_length);
  char* arguments[] = {const_cast<char*>(path), switch_word, line, nullptr};

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old_interrupt {};
  struct sigaction old_quit {};
  bool interrupt_saved = ::sigaction(SIGINT, &ignore, &old_interrupt) == 0;
  bool quit_saved = interrupt_saved && ::sigaction(SIGQUIT, &ignore, &old_quit) == 0;
  int error = quit_saved ? 0 : errno;

  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  if (old_interrupt.sa_handler != SIG_IGN) sigaddset(&defaults, SIGINT);
  if (old_quit.sa_handler != SIG_IGN) sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_t attributes;
  bool attributes_made = error == 0 && (error = posix_spawnattr_init(&attributes)) == 0;
  if (error == 0) error = posix_spawnattr_setsigdefault(&attributes, &defaults);
  if (error == 0) error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  pid_t child = 0;
  if (error == 0) {
    // A child that left standard input non-blocking does not hand that on;
    // and it writes to the console too: where DRUV's line starts is unknown.
    put_back_input_flags(input_flags_);
    console_.forget_line_start();
    error = posix_spawn(&child, path, nullptr, &attributes, arguments, environ);
  }
  if (attributes_made) posix_spawnattr_destroy(&attributes);
  int status = 0;
  pid_t waited = 0;
  if (error == 0) {
    do waited = ::waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
  }
  int wait_error = errno;
  // Nor does it leave that to the next prompt.
  if (error == 0) put_back_input_flags(input_flags_);
  if (quit_saved) ::sigaction(SIGQUIT, &old_quit, nullptr);
  if (interrupt_saved) ::sigaction(SIGINT, &old_interrupt, nullptr);

  if (error != 0) return exec_error_code(error);
  end = ProgramEnd{};
  if (waited < 0) end.no_status = std::strerror(wait_error);
  if (waited >= 0 && WIFEXITED(status)) end.exit_status = WEXITSTATUS(status);
  if (waited >= 0 && WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  return 0;
}

void PosixPlatform::exit_program(int status) {
  put_back_input_flags(input_flags_);
  std::exit(status);
}

void write_standard_output(const char* data, std::size_t length) {
  write_all(STANDARD_OUTPUT, data, length);
}

Platform& system_platform() {
  static PosixPlatform posix;
  return posix;
}

}  // namespace druv
