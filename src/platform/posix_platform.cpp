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

extern char** environ;

namespace druv {

namespace {

constexpr int STANDARD_INPUT = 0;
constexpr int STANDARD_OUTPUT = 1;
constexpr int STANDARD_ERROR = 2;
constexpr int READ_ERROR_STATUS = 2;
constexpr std::uint32_t GRANTED_PARAGRAPHS = 0xFFF0;
constexpr unsigned PAGE_CELLS = SCREEN_ROWS * SCREEN_COLUMNS;

// VT100 sequences: erase from the cursor to the end of the screen.
constexpr char ERASE_TO_END_OF_SCREEN[] = "\x1b[J";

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

// Ignores SIGINT and SIGQUIT while a child runs, so the break key stops
// the child and not DRUV, and restores them afterwards.
class IgnoreBreakSignals {
 public:
  IgnoreBreakSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (sigaction(SIGINT, &ignore, &old_interrupt_) != 0) {
      error_ = errno;
      return;
    }
    interrupt_saved_ = true;
    if (sigaction(SIGQUIT, &ignore, &old_quit_) != 0) {
      error_ = errno;
      return;
    }
    quit_saved_ = true;
  }
  ~IgnoreBreakSignals() {
    if (interrupt_saved_) sigaction(SIGINT, &old_interrupt_, nullptr);
    if (quit_saved_) sigaction(SIGQUIT, &old_quit_, nullptr);
  }
  IgnoreBreakSignals(const IgnoreBreakSignals&) = delete;
  IgnoreBreakSignals& operator=(const IgnoreBreakSignals&) = delete;

  // 0 when both signals are ignored now; otherwise the error number, and
  // no child may start, as the break key would end DRUV with it.
  int error() const { return error_; }

  // The signals that the child gets back with their default action:
  // SIGPIPE, which DRUV ignores, and the break signals unless DRUV was
  // started with them ignored.
  sigset_t defaults_for_child() const {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    if (old_interrupt_.sa_handler != SIG_IGN) sigaddset(&set, SIGINT);
    if (old_quit_.sa_handler != SIG_IGN) sigaddset(&set, SIGQUIT);
    return set;
  }

 private:
  struct sigaction old_interrupt_ {};
  struct sigaction old_quit_ {};
  bool interrupt_saved_ = false;
  bool quit_saved_ = false;
  int error_ = 0;
};

// Spawn attributes that give the child SIGNALS with their default action;
// destroyed when the object goes away.  error() is the first failure.
class SpawnAttributes {
 public:
  explicit SpawnAttributes(const sigset_t& signals) {
    error_ = posix_spawnattr_init(&attributes_);
    if (error_ != 0) return;
    initialised_ = true;
    error_ = posix_spawnattr_setsigdefault(&attributes_, &signals);
    if (error_ == 0) error_ = posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() {
    if (initialised_) posix_spawnattr_destroy(&attributes_);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  int error() const { return error_; }
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
  bool initialised_ = false;
  int error_ = 0;
};

// Output that cannot be written (a closed pipe, say) is dropped.
void write_standard_error(const char* data, std::size_t length) {
  write_all(STANDARD_ERROR, data, length);
}

}  // namespace

PosixPlatform::PosixPlatform() : output_(write_standard_error) {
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

void PosixPlatform::write_console(const char* data, std::size_t length) {
  output_.write(data, length);
}

void PosixPlatform::flush_console() { output_.flush(); }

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
    fail_to_read(errno);
  }
}

// The terminal's failure to read ends DRUV as the console's does.
namespace {
void fail_reading(int error) { static_cast<PosixPlatform&>(system_platform()).fail_to_read(error); }
}  // namespace

Terminal* PosixPlatform::terminal() {
  if (!terminal_looked_for_) {
    terminal_ = PosixTerminal::open(output_, fail_reading, input_flags_);
    terminal_looked_for_ = true;
  }
  return terminal_;
}

HistoryFile* PosixPlatform::history_file() {
  static PosixHistoryFile file = PosixHistoryFile::of_user();
  return &file;
}

void PosixPlatform::fail_to_read(int error) {
  char message[160];
  int length = std::snprintf(message, sizeof message, "\r\n=> Cannot read standard input: %s\r\n",
                             std::strerror(error));
  if (length > 0) {
    write_console(message, std::min(static_cast<std::size_t>(length), sizeof message - 1));
  }
  flush_console();
  exit_program(READ_ERROR_STATUS);
  std::abort();  // exit_program does not return
}

void PosixPlatform::write_video(const char* data, std::size_t length) {
  if (video_on_terminal_) write_console(data, length);
}

void PosixPlatform::move_terminal_cursor(CursorPosition position) {
  char sequence[16];
  int length = std::snprintf(sequence, sizeof sequence, "\x1b[%u;%uH", position.row + 1u,
                             position.column + 1u);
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
    write_video(ERASE_TO_END_OF_SCREEN, sizeof ERASE_TO_END_OF_SCREEN - 1);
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

int PosixPlatform::execute_program(const char* path, const CommandTail& tail, ProgramEnd& end) {
  // The interpreter gets the switch and the line as two arguments.
  CommandTailParts parts = split_command_tail(tail);
  char switch_word[COMMAND_TAIL_SIZE];
  char line[COMMAND_TAIL_SIZE];
  // A part of a command tail always fits.
  copy_bytes(switch_word, parts.switch_word, parts.switch_length);
  copy_bytes(line, parts.line, parts.line_length);
  char* arguments[] = {const_cast<char*>(path), switch_word, line, nullptr};

  // Signals that cannot be set up are a failure to start: the break key
  // would end DRUV along with the child.
  IgnoreBreakSignals ignore_break;
  if (ignore_break.error() != 0) return exec_error_code(ignore_break.error());
  SpawnAttributes attributes(ignore_break.defaults_for_child());
  if (attributes.error() != 0) return exec_error_code(attributes.error());

  // A child that left standard input non-blocking does not hand that on.
  put_back_input_flags(input_flags_);
  // The child writes to the console too: where DRUV's line starts is unknown.
  output_.forget_line_start();
  pid_t child;
  int error = posix_spawn(&child, path, nullptr, attributes.get(), arguments, environ);
  if (error != 0) return exec_error_code(error);

  int status = 0;
  pid_t waited;
  do waited = ::waitpid(child, &status, 0);
  while (waited < 0 && errno == EINTR);
  int wait_error = errno;
  // Nor does it leave that to the next prompt.
  put_back_input_flags(input_flags_);
  end = ProgramEnd{};
  if (waited < 0) {
    end.no_status = std::strerror(wait_error);
    return 0;
  }
  if (WIFEXITED(status)) end.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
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
