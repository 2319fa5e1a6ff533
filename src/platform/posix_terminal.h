// The terminal on POSIX, for DRUV's line editor: termios with TCSADRAIN
// (typed-ahead bytes always survive), signal handlers that only record,
// reads that wait in pselect with those signals let through, VT100 output
// through DRUV's own output buffer.
#ifndef DRUV_PLATFORM_POSIX_TERMINAL_H_
#define DRUV_PLATFORM_POSIX_TERMINAL_H_

#include <signal.h>
#include <termios.h>

#include "platform/output_buffer.h"
#include "platform/terminal.h"

namespace druv {

class PosixTerminal : public Terminal {
 public:
  // Ends DRUV, after saying why, when standard input fails with an errno.
  using ReadFailure = void (*)(int error);

  // The terminal of standard input and standard error, or null when they
  // are none, TERM is unset or "dumb", or DRUV_NO_EDIT is 1.  INPUT_FLAGS
  // are standard input's file status flags as DRUV found them, put back
  // before each line.  There is one, kept in static storage.
  static PosixTerminal* open(OutputBuffer& output, ReadFailure fail, int input_flags);

  TextRules text_rules() override { return rules_; }
  TerminalSize size() override;
  void begin_editing() override;
  void end_editing() override;
  TerminalInput read(unsigned char* bytes, std::size_t most, int timeout_ms) override;
  void write(const char* data, std::size_t length) override;
  std::int64_t milliseconds() override;
  void deliver(int signal, SignalAction action) override;

 private:
  PosixTerminal(OutputBuffer& output, ReadFailure fail, int input_flags,
                const struct termios& found);

  OutputBuffer& output_;
  ReadFailure fail_;
  int input_flags_;
  struct termios found_;    // the mode DRUV found and gives back
  struct termios editing_;  // no canonical input, no echo, no CR to NL; all else as found
  TextRules rules_;
  bool editing_now_ = false;
  bool refused_ = false;     // in an orphaned background group: the terminal's input fails
  std::size_t queued_ = 0;   // bytes the terminal said it held after the last wait
  sigset_t mask_outside_{};  // the signal mask before editing
  sigset_t mask_waiting_{};  // the mask while waiting for a byte
};

}  // namespace druv

#endif  // DRUV_PLATFORM_POSIX_TERMINAL_H_
