#include "platform/posix_terminal.h"

#include <errno.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <new>

#include "platform/posix_input_flags.h"
#include "platform/terminal_sequences.h"

namespace druv {

namespace {

constexpr int STANDARD_INPUT = 0;
constexpr int STANDARD_ERROR = 2;
constexpr TerminalSize DEFAULT_SIZE{80, 24};

struct HandledSignal {
  int number;
  SignalAction action;
};

// The signals whose default action ends or stops DRUV, and the two that
// ask for a redraw.  Faults (SEGV and the like) are left alone.
constexpr HandledSignal HANDLED[] = {
    {SIGINT, SignalAction::END},       {SIGQUIT, SignalAction::END},
    {SIGTERM, SignalAction::END},      {SIGHUP, SignalAction::END},
    {SIGUSR1, SignalAction::END},      {SIGUSR2, SignalAction::END},
    {SIGALRM, SignalAction::END},      {SIGVTALRM, SignalAction::END},
    {SIGPROF, SignalAction::END},      {SIGXCPU, SignalAction::END},
    {SIGXFSZ, SignalAction::END},      {SIGTSTP, SignalAction::STOP},
    {SIGTTIN, SignalAction::STOP},     {SIGTTOU, SignalAction::STOP},
    {SIGCONT, SignalAction::CONTINUE}, {SIGWINCH, SignalAction::RESIZE},
};
constexpr std::size_t HANDLED_COUNT = sizeof HANDLED / sizeof HANDLED[0];

// What the handlers record, and the actions they stand in for.
volatile sig_atomic_t recorded[HANDLED_COUNT];
struct sigaction saved_actions[HANDLED_COUNT];
bool installed[HANDLED_COUNT];

// A handler only records the signal; the reading loop acts on it.
extern "C" void record_signal(int number) {
  for (std::size_t i = 0; i < HANDLED_COUNT; ++i) {
    if (HANDLED[i].number == number) recorded[i] = 1;
  }
}

sigset_t handled_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const HandledSignal& handled : HANDLED) sigaddset(&set, handled.number);
  return set;
}

bool editing_turned_off() {
  const char* no_edit = std::getenv("DRUV_NO_EDIT");
  return no_edit != nullptr && std::strcmp(no_edit, "1") == 0;
}

// A terminal that cannot move its cursor gets no editor.
bool terminal_can_edit() {
  const char* term = std::getenv("TERM");
  return term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
}

// The locale of character classes, as the C library picks it.
const char* character_locale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return "";
}

bool names_utf8(const char* locale) {
  for (const char* at = locale; *at != '\0'; ++at) {
    if ((at[0] == 'u' || at[0] == 'U') && (at[1] == 't' || at[1] == 'T') &&
        (at[2] == 'f' || at[2] == 'F') && (at[3] == '8' || (at[3] == '-' && at[4] == '8'))) {
      return true;
    }
  }
  return false;
}

// Widths come from the user's UTF-8 locale, used for that alone: DRUV's
// own locale stays as it is.
locale_t width_locale = static_cast<locale_t>(0);

int utf8_width(std::uint32_t code_point) {
  if (width_locale == static_cast<locale_t>(0)) return code_point < 0xA0 ? -1 : 1;
  locale_t before = ::uselocale(width_locale);
  int width = ::wcwidth(static_cast<wchar_t>(code_point));
  ::uselocale(before);
  return width;
}

// Whether the locale's character set has a character in each byte from
// 0xA0, as ISO 8859-1 and its like do.  The C locale's, ASCII, has none;
// neither has a locale that cannot be loaded, as the C library then uses C.
bool has_single_byte_characters(const char* name) {
  locale_t locale = ::newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return false;
  locale_t before = ::uselocale(locale);
  bool one_byte = MB_CUR_MAX == 1;
  ::uselocale(before);
  const char* codeset = ::nl_langinfo_l(CODESET, locale);
  bool ascii = codeset == nullptr || std::strcmp(codeset, "ANSI_X3.4-1968") == 0 ||
               std::strcmp(codeset, "ASCII") == 0 || std::strcmp(codeset, "US-ASCII") == 0;
  ::freelocale(locale);
  return one_byte && !ascii;
}

bool in_background() {
  pid_t foreground = ::tcgetpgrp(STANDARD_INPUT);
  return foreground != -1 && foreground != ::getpgrp();
}

bool ignored(int number) {
  struct sigaction action;
  return ::sigaction(number, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

// Stops DRUV while it is in the background, as the terminal's own input
// stops it, until it is brought to the foreground.  False when the stop
// does not come: in an orphaned process group, which no shell can bring
// to the foreground, it is dropped, and the terminal's input fails.
bool wait_for_foreground() {
  sigset_t continued;
  sigemptyset(&continued);
  sigaddset(&continued, SIGCONT);
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &continued, &before);
  bool stopped = true;
  while (stopped && in_background() && !ignored(SIGTTIN)) {
    ::raise(SIGTTIN);
    // The SIGCONT that ended the stop is held back: it tells that it came.
    sigset_t pending;
    stopped = ::sigpending(&pending) == 0 && sigismember(&pending, SIGCONT) == 1;
    int number = 0;
    if (stopped) ::sigwait(&continued, &number);
  }
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  return stopped;
}

alignas(PosixTerminal) unsigned char terminal_storage[sizeof(PosixTerminal)];

}  // namespace

PosixTerminal* PosixTerminal::open(OutputBuffer& output, ReadFailure fail, int input_flags) {
  if (::isatty(STANDARD_INPUT) != 1 || ::isatty(STANDARD_ERROR) != 1) return nullptr;
  if (editing_turned_off() || !terminal_can_edit()) return nullptr;
  struct termios found;
  if (::tcgetattr(STANDARD_INPUT, &found) != 0) return nullptr;
  return new (terminal_storage) PosixTerminal(output, fail, input_flags, found);
}

PosixTerminal::PosixTerminal(OutputBuffer& output, ReadFailure fail, int input_flags,
                             const struct termios& found)
    : output_(output), fail_(fail), input_flags_(input_flags), found_(found), editing_(found) {
  // Only the line discipline's own editing and echo go; ISIG stays, so the
  // break keys act as ever.  CR comes as it is, so that a pasted CR LF is
  // told from an empty line; the editor takes a typed CR for Enter itself.
  editing_.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  editing_.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
  editing_.c_cc[VMIN] = 1;
  editing_.c_cc[VTIME] = 0;
  const char* locale = character_locale();
  if (names_utf8(locale)) {
    width_locale = ::newlocale(LC_CTYPE_MASK, locale, static_cast<locale_t>(0));
    if (width_locale == static_cast<locale_t>(0)) {
      width_locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    }
    rules_.utf8 = true;
    rules_.width = utf8_width;
  } else {
    rules_.single_byte = has_single_byte_characters(locale);
  }
}

TerminalSize PosixTerminal::size() {
  struct winsize window;
  TerminalSize size = DEFAULT_SIZE;
  if (::ioctl(STANDARD_ERROR, TIOCGWINSZ, &window) != 0) return size;
  if (window.ws_col > 0) size.columns = window.ws_col;
  if (window.ws_row > 0) size.rows = window.ws_row;
  return size;
}

void PosixTerminal::begin_editing() {
  // A child may have left the terminal non-blocking: reads and writes
  // would fail, and a line would run unseen.
  put_back_input_flags(input_flags_);
  if (!editing_now_) {
    if (!wait_for_foreground()) {
      refused_ = true;  // the first read fails, as the terminal's own would
      return;
    }
    sigset_t handled = handled_set();
    ::sigprocmask(SIG_BLOCK, &handled, &mask_outside_);
    mask_waiting_ = mask_outside_;
    for (std::size_t i = 0; i < HANDLED_COUNT; ++i) {
      sigdelset(&mask_waiting_, HANDLED[i].number);
      recorded[i] = 0;
      ::sigaction(HANDLED[i].number, nullptr, &saved_actions[i]);
      // A signal ignored when DRUV started stays ignored.
      installed[i] = saved_actions[i].sa_handler != SIG_IGN;
      if (!installed[i]) continue;
      struct sigaction record {};
      record.sa_handler = record_signal;
      sigemptyset(&record.sa_mask);
      ::sigaction(HANDLED[i].number, &record, nullptr);
    }
    editing_now_ = true;
  }
  // Also after a stop, when the shell may have set the mode its own way.
  ::tcsetattr(STANDARD_INPUT, TCSADRAIN, &editing_);
  queued_ = 0;  // a program may have read them since
  // Bracketed paste: on while a line is edited, off before anything else runs.
  write(PASTE_ON, sizeof PASTE_ON - 1);
}

void PosixTerminal::end_editing() {
  if (!editing_now_) return;
  write(PASTE_OFF, sizeof PASTE_OFF - 1);
  ::tcsetattr(STANDARD_INPUT, TCSADRAIN, &found_);
  for (std::size_t i = 0; i < HANDLED_COUNT; ++i) {
    if (installed[i]) ::sigaction(HANDLED[i].number, &saved_actions[i], nullptr);
  }
  editing_now_ = false;
  // A signal that came while the line was acted on arrives now, and acts
  // as it always does.
  ::sigprocmask(SIG_SETMASK, &mask_outside_, nullptr);
}

TerminalInput PosixTerminal::read(unsigned char* bytes, std::size_t most, int timeout_ms) {
  if (refused_) fail_(EIO);
  for (;;) {
    for (std::size_t i = 0; i < HANDLED_COUNT; ++i) {
      if (recorded[i] == 0) continue;
      recorded[i] = 0;
      return {TerminalInput::SIGNAL, 0, HANDLED[i].number, HANDLED[i].action};
    }
    // Bytes the terminal has already queued are read without a wait: the
    // editor reads a byte at a time outside a paste.
    if (queued_ > 0) {
      ssize_t got = ::read(STANDARD_INPUT, bytes, most < queued_ ? most : queued_);
      if (got > 0) {
        queued_ -= static_cast<std::size_t>(got);
        return {TerminalInput::BYTES, static_cast<std::size_t>(got), 0, SignalAction::END};
      }
      queued_ = 0;
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(STANDARD_INPUT, &readable);
    struct timespec wait {
      timeout_ms / 1000, (timeout_ms % 1000) * 1000000L
    };
    // The handled signals get through only here, so none is missed
    // between a look at what was recorded and the wait.
    int ready = ::pselect(STANDARD_INPUT + 1, &readable, nullptr, nullptr,
                          timeout_ms < 0 ? nullptr : &wait, &mask_waiting_);
    if (ready == 0) return {TerminalInput::TIMEOUT, 0, 0, SignalAction::END};
    if (ready > 0) {
      ssize_t got = ::read(STANDARD_INPUT, bytes, most);
      if (got > 0) {
        int left = 0;
        queued_ = ::ioctl(STANDARD_INPUT, FIONREAD, &left) == 0 && left > 0
                      ? static_cast<std::size_t>(left)
                      : 0;
        return {TerminalInput::BYTES, static_cast<std::size_t>(got), 0, SignalAction::END};
      }
      if (got == 0) return {TerminalInput::END, 0, 0, SignalAction::END};
    }
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
    int error = errno;
    end_editing();
    fail_(error);
  }
}

void PosixTerminal::write(const char* data, std::size_t length) {
  output_.write_through(data, length);
}

std::int64_t PosixTerminal::milliseconds() {
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void PosixTerminal::deliver(int signal, SignalAction action) {
  struct sigaction own;
  struct sigaction by_default {};
  by_default.sa_handler = SIG_DFL;
  sigemptyset(&by_default.sa_mask);
  ::sigaction(signal, &by_default, &own);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  if (action == SignalAction::END) put_back_input_flags(input_flags_);
  ::raise(signal);  // ends DRUV, or stops it until continued
  if (action == SignalAction::END) std::exit(128 + signal);
  ::sigaction(signal, &own, nullptr);
}

}  // namespace druv
