#include "platform/line_editor.h"

#include <editline/readline.h>
#include <errno.h>
#include <fcntl.h>
#include <histedit.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace druv {

namespace {

constexpr int STANDARD_INPUT = 0;
constexpr int STANDARD_ERROR = 2;
constexpr int HISTORY_LINES = 500;
constexpr int LINE_KINDS = 3;
// Ctrl-R draws the line anew; read_key hands it in when a line has grown
// past its limit, so that druv-redisplay puts the line back.
constexpr wchar_t REDISPLAY_KEY = 0x12;

// The terminal's mode as DRUV found it, and as the editor set it for the
// line being read.  Only the signal handlers and the reads use them.
struct termios found_mode;
struct termios editing_mode;
volatile sig_atomic_t editing_mode_known = 0;
volatile sig_atomic_t resumed = 0;
volatile sig_atomic_t resized = 0;

void give_terminal_back() { ::tcsetattr(STANDARD_INPUT, TCSADRAIN, &found_mode); }

void set_handler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

// SIGINT, SIGQUIT, SIGTERM, SIGHUP: the terminal back, then the end that
// the signal brings without a handler.
void end_on_signal(int signal) {
  give_terminal_back();
  set_handler(signal, SIG_DFL);
  ::raise(signal);  // arrives as the handler returns
}

// SIGTSTP: the terminal back while stopped, the editor's mode once
// continued.
void stop_on_signal(int signal) {
  int saved_errno = errno;
  struct termios editing;
  bool editing_known = ::tcgetattr(STANDARD_INPUT, &editing) == 0;
  give_terminal_back();
  set_handler(signal, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, signal);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::raise(signal);  // stops here until SIGCONT
  set_handler(signal, stop_on_signal);
  if (editing_known) ::tcsetattr(STANDARD_INPUT, TCSADRAIN, &editing);
  errno = saved_errno;
}

// SIGCONT, after any stop: the editor's mode again, and the line drawn
// anew by the read it interrupted.
void continue_on_signal(int) {
  int saved_errno = errno;
  if (editing_mode_known) ::tcsetattr(STANDARD_INPUT, TCSADRAIN, &editing_mode);
  resumed = 1;
  errno = saved_errno;
}

// SIGWINCH: the line is laid out anew for the new width once the read it
// interrupted has returned.
void resize_on_signal(int) { resized = 1; }

struct HandledSignal {
  int number;
  void (*handler)(int);
};

constexpr HandledSignal HANDLED_SIGNALS[] = {
    {SIGINT, end_on_signal},      {SIGQUIT, end_on_signal},  {SIGTERM, end_on_signal},
    {SIGHUP, end_on_signal},      {SIGTSTP, stop_on_signal}, {SIGCONT, continue_on_signal},
    {SIGWINCH, resize_on_signal},
};
constexpr std::size_t HANDLED_COUNT = sizeof HANDLED_SIGNALS / sizeof HANDLED_SIGNALS[0];

// DRUV's handlers while a line is read, and the actions they stand in for
// at all other times.  A signal ignored from the start stays ignored.
// Reads are not restarted after a handler, so that a continued read can
// draw the line anew.
class SignalsWhileEditing {
 public:
  SignalsWhileEditing() {
    for (std::size_t i = 0; i < HANDLED_COUNT; ++i) {
      ::sigaction(HANDLED_SIGNALS[i].number, nullptr, &old_[i]);
      if (old_[i].sa_handler != SIG_IGN) {
        set_handler(HANDLED_SIGNALS[i].number, HANDLED_SIGNALS[i].handler);
      }
    }
  }
  ~SignalsWhileEditing() {
    for (std::size_t i = 0; i < HANDLED_COUNT; ++i) {
      ::sigaction(HANDLED_SIGNALS[i].number, &old_[i], nullptr);
    }
  }
  SignalsWhileEditing(const SignalsWhileEditing&) = delete;
  SignalsWhileEditing& operator=(const SignalsWhileEditing&) = delete;

 private:
  struct sigaction old_[HANDLED_COUNT] {};
};

// $XDG_STATE_HOME/druv/history, else ~/.local/state/druv/history; empty
// when neither folder is known.  Relative paths do not count, as XDG says.
std::string history_file_path() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + "/druv/history";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/druv/history";
  return "";
}

// Makes the missing folders above FILE, as "mkdir -p" does, private to the
// user.  A folder that cannot be made shows when the file cannot be written.
void make_folders_above(const std::string& file) {
  for (std::size_t slash = file.find('/', 1); slash != std::string::npos;
       slash = file.find('/', slash + 1)) {
    ::mkdir(file.substr(0, slash).c_str(), 0700);
  }
}

// Writes HISTORY to FILE, mode 0600, through a new file put in its place
// whole; a history that cannot be written is left as it was, unsaid.
void save_history(HistoryW* history, const std::string& file) {
  make_folders_above(file);
  std::string written = file + "." + std::to_string(::getpid());
  int fd = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  FILE* out = ::fchmod(fd, 0600) == 0 ? ::fdopen(fd, "w") : nullptr;
  if (out == nullptr) {
    ::close(fd);
    ::unlink(written.c_str());
    return;
  }
  HistEventW event;
  bool saved = history_w(history, &event, H_SAVE_FP, out) >= 0;
  saved = std::fclose(out) == 0 && saved;
  if (!saved || std::rename(written.c_str(), file.c_str()) != 0) ::unlink(written.c_str());
}

HistoryW* new_history() {
  HistoryW* history = history_winit();
  if (history == nullptr) return nullptr;
  HistEventW event;
  history_w(history, &event, H_SETSIZE, HISTORY_LINES);
  history_w(history, &event, H_SETUNIQUE, 1);  // no repeat of the line before
  return history;
}

// DRUV's bytes are characters one for one, whatever the locale says.
std::wstring widen(const std::string& text) {
  std::wstring wide;
  for (char c : text) wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return wide;
}

std::string narrow(const wchar_t* text, std::size_t length) {
  std::string bytes;
  for (std::size_t i = 0; i < length; ++i) {
    bytes += text[i] <= 0xFF ? static_cast<char>(text[i]) : '?';
  }
  return bytes;
}

int line_length(EditLine* editline) {
  const LineInfoW* line = el_wline(editline);
  return static_cast<int>(line->lastchar - line->buffer);
}

// True when NAME, as a completion gives it ("~/x" too), is a folder.
bool is_folder(const std::string& name) {
  std::string path = name;
  if (!path.empty() && path[0] == '~') {
    char* expanded = tilde_expand(&path[0]);
    if (expanded != nullptr) {
      path = expanded;
      std::free(expanded);
    }
  }
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

int terminal_width(EditLine* editline) {
  int columns = 0;
  el_wget(editline, EL_GETTC, "co", &columns);
  return columns > 0 ? columns : 80;
}

// The file names that WORD can begin, found by libedit's readline
// interface, and the part at their start that they all share.
class FileNames {
 public:
  explicit FileNames(const std::string& word)
      : names_(rl_completion_matches(word.c_str(), rl_filename_completion_function)) {}
  ~FileNames() {
    if (names_ == nullptr) return;
    for (char** name = names_; *name != nullptr; ++name) std::free(*name);
    std::free(names_);
  }
  FileNames(const FileNames&) = delete;
  FileNames& operator=(const FileNames&) = delete;

  bool empty() const { return names_ == nullptr; }
  // Element 0 is the shared start, then the names sorted.
  bool single() const { return names_[2] == nullptr; }
  std::string common() const { return names_[0]; }

  // Writes the names, sorted, on lines of their own below the line being
  // edited, in columns, a '/' after each folder.
  void list(FILE* out, int width) const {
    std::vector<std::string> shown;
    std::size_t longest = 0;
    for (char** name = names_ + 1; *name != nullptr; ++name) {
      shown.push_back(std::string(*name) + (is_folder(*name) ? "/" : ""));
      longest = std::max(longest, shown.back().size());
    }
    std::sort(shown.begin(), shown.end());
    std::size_t per_row = std::max<std::size_t>(1, static_cast<std::size_t>(width) / (longest + 2));
    for (std::size_t i = 0; i < shown.size(); ++i) {
      bool row_start = i % per_row == 0;
      bool row_end = i % per_row == per_row - 1 || i + 1 == shown.size();
      std::fprintf(out, "%s%s", row_start ? "\n" : "  ", shown[i].c_str());
      if (!row_end) std::fprintf(out, "%*s", static_cast<int>(longest - shown[i].size()), "");
    }
    std::fprintf(out, "\n");
  }

 private:
  char** names_;
};

using EditorCommand = unsigned char (*)(EditLine*, int);

struct Command {
  const wchar_t* name;
  const wchar_t* help;
  EditorCommand function;
};

struct Binding {
  const wchar_t* keys;
  const wchar_t* command;
};

// Keys beyond libedit's emacs map, bound again before each line in case a
// change of the terminal's special characters has moved them.
constexpr Binding KEY_BINDINGS[] = {
    {L"^I", L"druv-complete"},
    {L"^D", L"druv-end-or-delete"},
    {L"^R", L"druv-redisplay"},
    {L"^U", L"vi-kill-line-prev"},
    {L"^W", L"ed-delete-prev-word"},
    {L"\\e[3~", L"ed-delete-next-char"},
    {L"\\e[H", L"ed-move-to-beg"},
    {L"\\eOH", L"ed-move-to-beg"},
    {L"\\e[1~", L"ed-move-to-beg"},
    {L"\\e[7~", L"ed-move-to-beg"},
    {L"\\e[F", L"ed-move-to-end"},
    {L"\\eOF", L"ed-move-to-end"},
    {L"\\e[4~", L"ed-move-to-end"},
    {L"\\e[8~", L"ed-move-to-end"},
    {L"\\eOR", L"druv-template"},   // F3: xterm, tmux, screen
    {L"\\e[13~", L"druv-template"},  // F3: rxvt, VT220
    {L"\\e[[C", L"druv-template"},   // F3: the Linux console
};

class Editline : public LineEditor {
 public:
  Editline(EditLine* editline, FILE* output)
      : editline_(editline), output_(output), history_file_(history_file_path()) {
    for (HistoryW*& history : histories_) history = new_history();
    HistEventW event;
    if (!history_file_.empty() && histories_[COMMAND_HISTORY] != nullptr) {
      history_w(histories_[COMMAND_HISTORY], &event, H_LOAD, history_file_.c_str());
    }
    set_up_editline();
  }

  ~Editline() override {
    if (command_added_) save_history(histories_[COMMAND_HISTORY], history_file_);
    // Without its terminal the editor leaves the mode alone: its own
    // restore would throw typed-ahead input away.
    el_wset(editline_, EL_EDITMODE, 0);
    el_end(editline_);
    for (HistoryW* history : histories_) {
      if (history != nullptr) history_wend(history);
    }
    std::fclose(output_);
    give_terminal_back();
  }

  Editline(const Editline&) = delete;
  Editline& operator=(const Editline&) = delete;

  EditedLine read_line(const std::string& prompt, LineKind kind, int limit, std::string& line,
                       int* read_error) override {
    prompt_ = widen(prompt);
    kind_ = kind;
    limit_ = limit;
    kept_text_.clear();
    kept_cursor_ = 0;
    listed_line_.clear();
    read_error_ = 0;
    editing_mode_known = 0;
    resumed = 0;
    resized = 0;
    HistoryW* history = histories_[static_cast<int>(kind)];
    if (history != nullptr) el_wset(editline_, EL_HIST, history_w, history);
    for (const Binding& binding : KEY_BINDINGS) {
      el_wset(editline_, EL_BIND, binding.keys, binding.command, nullptr);
    }

    int count = 0;
    const wchar_t* text;
    {
      SignalsWhileEditing signals;
      text = el_wgets(editline_, &count);
      give_terminal_back();
      editing_mode_known = 0;
    }
    if (text == nullptr || count <= 0) {
      if (read_error_ != 0) *read_error = read_error_;
      return EditedLine::END;
    }
    std::size_t length = static_cast<std::size_t>(count);
    if (text[length - 1] == L'\n') --length;
    line = narrow(text, length);
    remember(kind, std::wstring(text, length));
    return EditedLine::LINE;
  }

 private:
  static constexpr int COMMAND_HISTORY = static_cast<int>(LineKind::COMMAND);

  static Editline& of(EditLine* editline) {
    void* editor = nullptr;
    el_wget(editline, EL_CLIENTDATA, &editor);
    return *static_cast<Editline*>(editor);
  }

  void set_up_editline() {
    el_wset(editline_, EL_CLIENTDATA, this);
    el_wset(editline_, EL_EDITOR, L"emacs");
    el_wset(editline_, EL_SIGNAL, 0);  // DRUV's own handlers, while reading only
    el_wset(editline_, EL_PROMPT, &Editline::prompt);
    el_wset(editline_, EL_GETCFN, &Editline::read_key);
    static constexpr Command COMMANDS[] = {
        {L"druv-insert", L"Insert a character unless the line is full", &Editline::insert},
        {L"druv-complete", L"Complete a file name where the prompt takes one",
         &Editline::complete},
        {L"druv-template", L"Type the rest of the last line, as F3 in DOS",
         &Editline::copy_template},
        {L"druv-end-or-delete", L"End of input on an empty line, else delete",
         &Editline::end_or_delete},
        {L"druv-redisplay", L"Redraw, or undo what made the line too long",
         &Editline::redisplay},
    };
    for (const Command& command : COMMANDS) {
      el_wset(editline_, EL_ADDFN, command.name, command.help, command.function);
    }
    // Every character that is not a control character inserts itself, the
    // bytes from 0x80 on too, as at the terminal without an editor.
    for (int c = 0x20; c <= 0xFF; ++c) {
      if (c == 0x7F) continue;
      wchar_t key[8];
      std::swprintf(key, 8, L"\\%03o", c);
      el_wset(editline_, EL_BIND, key, L"druv-insert", nullptr);
    }
  }

  // A line read at a prompt joins its history and becomes the template
  // for F3 there.  Empty lines join nothing.
  void remember(LineKind kind, const std::wstring& line) {
    if (line.empty()) return;
    int index = static_cast<int>(kind);
    templates_[index] = line;
    if (kind == LineKind::KEY || histories_[index] == nullptr) return;
    HistEventW event;
    history_w(histories_[index], &event, H_ENTER, line.c_str());
    if (kind == LineKind::COMMAND && !history_file_.empty()) {
      save_history(histories_[index], history_file_);
      command_added_ = true;
    }
  }

  // The line as it last was within the limit.
  void keep_line(EditLine* editline) {
    const LineInfoW* line = el_wline(editline);
    kept_text_.assign(line->buffer, line->lastchar);
    kept_cursor_ = static_cast<int>(line->cursor - line->buffer);
  }

  void restore_kept_line(EditLine* editline) {
    const LineInfoW* line = el_wline(editline);
    el_cursor(editline, static_cast<int>(line->lastchar - line->cursor));
    el_deletestr(editline, line_length(editline));
    if (!kept_text_.empty()) el_winsertstr(editline, kept_text_.c_str());
    el_cursor(editline, kept_cursor_ - static_cast<int>(kept_text_.size()));
  }

  static wchar_t* prompt(EditLine* editline) { return of(editline).prompt_.data(); }

  // Each key, one byte of standard input.  A line that the last command
  // made too long (a yank, a completion) gets Ctrl-R first, which puts it
  // back as it was.
  static int read_key(EditLine* editline, wchar_t* key) {
    Editline& editor = of(editline);
    if (line_length(editline) > editor.limit_) {
      *key = REDISPLAY_KEY;
      return 1;
    }
    editor.keep_line(editline);
    if (!editing_mode_known) editing_mode_known = ::tcgetattr(STANDARD_INPUT, &editing_mode) == 0;
    for (;;) {
      if (resized) {
        resized = 0;
        el_resize(editline);
        resumed = 1;
      }
      if (resumed) {
        resumed = 0;
        el_wset(editline, EL_REFRESH);
      }
      unsigned char byte;
      ssize_t got = ::read(STANDARD_INPUT, &byte, 1);
      if (got == 1) {
        *key = byte;
        return 1;
      }
      if (got == 0) return 0;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // A child left standard input non-blocking: wait for a key.
        struct pollfd input {STANDARD_INPUT, POLLIN, 0};
        ::poll(&input, 1, -1);
      } else if (errno != EINTR) {
        editor.read_error_ = errno;
        return -1;
      }
    }
  }

  // A character typed into a full line is refused with the bell, as DOS's
  // buffered input did.
  static unsigned char insert(EditLine* editline, int key) {
    if (line_length(editline) >= of(editline).limit_) return CC_ERROR;
    const wchar_t text[] = {static_cast<wchar_t>(key), L'\0'};
    el_winsertstr(editline, text);
    return CC_REFRESH;
  }

  // Tab: the file name before the cursor, relative to the current folder,
  // completed as far as the names that it can begin agree; a folder gets
  // its '/', a file in an R line a blank.  Where they agree no further the
  // bell rings, and a second Tab lists them.  (libedit's own completion
  // rings the bell after every completion.)
  static unsigned char complete(EditLine* editline, int key) {
    Editline& editor = of(editline);
    if (editor.kind_ == LineKind::KEY) return insert(editline, key);
    const LineInfoW* line = el_wline(editline);
    const wchar_t* start = line->cursor;
    while (start > line->buffer && start[-1] != L' ' && start[-1] != L'\t') --start;
    std::string word = narrow(start, static_cast<std::size_t>(line->cursor - start));
    std::wstring line_now(line->buffer, line->lastchar);
    FileNames names(word);
    if (names.empty()) return CC_ERROR;
    std::string completed = names.common();
    if (names.single()) {
      completed += is_folder(completed) ? "/" : editor.kind_ == LineKind::COMMAND ? " " : "";
    }
    if (completed != word) {
      el_deletestr(editline, static_cast<int>(word.size()));
      el_winsertstr(editline, widen(completed).c_str());
      return CC_REFRESH;
    }
    bool again = line_now == editor.listed_line_;
    editor.listed_line_ = line_now;
    if (!again) return CC_ERROR;
    names.list(editor.output_, terminal_width(editline));
    return CC_REDISPLAY;
  }

  // F3: the rest of the last line of this kind, from the cursor on.
  static unsigned char copy_template(EditLine* editline, int) {
    const std::wstring& from = of(editline).templates_[static_cast<int>(of(editline).kind_)];
    const LineInfoW* line = el_wline(editline);
    int cursor = static_cast<int>(line->cursor - line->buffer);
    int after = static_cast<int>(line->lastchar - line->cursor);
    if (static_cast<int>(from.size()) <= cursor) return CC_ERROR;
    el_cursor(editline, after);
    el_deletestr(editline, after);
    el_winsertstr(editline, from.c_str() + cursor);
    return CC_REFRESH;
  }

  // Ctrl-D: the end of input on an empty line, as at the terminal without
  // an editor; otherwise it deletes the character under the cursor.
  static unsigned char end_or_delete(EditLine* editline, int) {
    const LineInfoW* line = el_wline(editline);
    if (line->buffer == line->lastchar) return CC_EOF;
    if (line->cursor == line->lastchar) return CC_ERROR;
    el_cursor(editline, 1);
    el_deletestr(editline, 1);
    return CC_REFRESH;
  }

  static unsigned char redisplay(EditLine* editline, int) {
    Editline& editor = of(editline);
    if (line_length(editline) <= editor.limit_) return CC_REDISPLAY;
    editor.restore_kept_line(editline);
    return CC_REFRESH_BEEP;
  }

  EditLine* editline_;
  FILE* output_;
  std::string history_file_;
  HistoryW* histories_[LINE_KINDS] = {};  // by LineKind; KEY's stays empty
  std::wstring templates_[LINE_KINDS];
  bool command_added_ = false;
  std::wstring prompt_;
  LineKind kind_ = LineKind::KEY;
  int limit_ = 0;
  std::wstring kept_text_;
  int kept_cursor_ = 0;
  std::wstring listed_line_;  // the line at the last Tab that added nothing
  int read_error_ = 0;
};

bool editing_turned_off() {
  const char* no_edit = std::getenv("DRUV_NO_EDIT");
  return no_edit != nullptr && std::strcmp(no_edit, "1") == 0;
}

// A terminal that cannot move its cursor gets no editor.
bool terminal_can_edit() {
  const char* term = std::getenv("TERM");
  return term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
}

}  // namespace

std::unique_ptr<LineEditor> open_line_editor() {
  if (::isatty(STANDARD_INPUT) != 1 || ::isatty(STANDARD_ERROR) != 1) return nullptr;
  if (editing_turned_off() || !terminal_can_edit()) return nullptr;
  if (::tcgetattr(STANDARD_INPUT, &found_mode) != 0) return nullptr;
  // The editor's output is buffered apart from DRUV's and flushed by it.
  int fd = ::fcntl(STANDARD_ERROR, F_DUPFD_CLOEXEC, 3);
  FILE* output = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
  if (output == nullptr) {
    if (fd >= 0) ::close(fd);
    return nullptr;
  }
  EditLine* editline = el_init("druv", stdin, output, output);
  // el_init set the terminal's mode for commands; DRUV keeps the one it found.
  give_terminal_back();
  if (editline == nullptr) {
    std::fclose(output);
    return nullptr;
  }
  return std::make_unique<Editline>(editline, output);
}

}  // namespace druv
