#include "platform/line_editor.h"

#include <dlfcn.h>
#include <editline/readline.h>
#include <errno.h>
#include <fcntl.h>
#include <histedit.h>
#include <limits.h>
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
#include <initializer_list>
#include <new>

#include "platform/output_buffer.h"

namespace druv {

namespace {

// libedit is loaded only once a terminal is there to edit at: a script or
// a pipe never pays for loading it and the libraries it needs.
struct Libedit {
  decltype(&::el_init) el_init;
  decltype(&::el_end) el_end;
  decltype(&::el_wset) el_wset;
  decltype(&::el_wget) el_wget;
  decltype(&::el_wgets) el_wgets;
  decltype(&::el_wline) el_wline;
  decltype(&::el_winsertstr) el_winsertstr;
  decltype(&::el_deletestr) el_deletestr;
  decltype(&::el_cursor) el_cursor;
  decltype(&::el_resize) el_resize;
  decltype(&::history_winit) history_winit;
  decltype(&::history_wend) history_wend;
  decltype(&::history_w) history_w;
  decltype(&::rl_completion_matches) rl_completion_matches;
  decltype(&::rl_filename_completion_function) rl_filename_completion_function;
  decltype(&::tilde_expand) tilde_expand;
};
Libedit libedit;

template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

// True once every function DRUV calls has been found in libedit.
bool load_libedit() {
  static void* library = nullptr;
  if (library != nullptr) return true;
  void* opened = ::dlopen(DRUV_LIBEDIT_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (opened == nullptr) return false;
  Libedit& l = libedit;
  bool found =
      resolve(opened, "el_init", l.el_init) && resolve(opened, "el_end", l.el_end) &&
      resolve(opened, "el_wset", l.el_wset) && resolve(opened, "el_wget", l.el_wget) &&
      resolve(opened, "el_wgets", l.el_wgets) && resolve(opened, "el_wline", l.el_wline) &&
      resolve(opened, "el_winsertstr", l.el_winsertstr) &&
      resolve(opened, "el_deletestr", l.el_deletestr) &&
      resolve(opened, "el_cursor", l.el_cursor) && resolve(opened, "el_resize", l.el_resize) &&
      resolve(opened, "history_winit", l.history_winit) &&
      resolve(opened, "history_wend", l.history_wend) &&
      resolve(opened, "history_w", l.history_w) &&
      resolve(opened, "rl_completion_matches", l.rl_completion_matches) &&
      resolve(opened, "rl_filename_completion_function", l.rl_filename_completion_function) &&
      resolve(opened, "tilde_expand", l.tilde_expand);
  if (!found) {
    ::dlclose(opened);
    return false;
  }
  library = opened;
  return true;
}

constexpr int STANDARD_INPUT = 0;
constexpr int STANDARD_ERROR = 2;
constexpr int HISTORY_LINES = 500;
constexpr int LINE_KINDS = 3;
// Ctrl-R draws the line anew; read_key hands it in when a line has grown
// past its limit, so that druv-redisplay puts the line back.
constexpr wchar_t REDISPLAY_KEY = 0x12;
// Room for a path with its terminator, and for the name of a history
// written beside its file: the path, a '.' and the process id.
constexpr std::size_t PATH_SIZE = PATH_MAX;
constexpr std::size_t WRITTEN_PATH_SIZE = PATH_SIZE + 24;
// Text inserted into the line is widened this many characters at a time.
constexpr std::size_t INSERTED_PIECE = LONGEST_EDITED_LINE;

using WideText = wchar_t[EDITED_LINE_SIZE];

// Joins PIECES into TO when they fit together with the terminator;
// otherwise leaves TO empty.  True when joined.
template <std::size_t N>
bool join(char (&to)[N], std::initializer_list<const char*> pieces) {
  to[0] = '\0';
  std::size_t length = 0;
  for (const char* piece : pieces) length += std::strlen(piece);
  if (length >= N) return false;
  char* end = to;
  for (const char* piece : pieces) {
    std::size_t piece_length = std::strlen(piece);
    std::memcpy(end, piece, piece_length);
    end += piece_length;
  }
  *end = '\0';
  return true;
}

// Copies LENGTH characters of FROM, as far as they fit, into TO as a string.
template <std::size_t N>
void copy_wide(wchar_t (&to)[N], const wchar_t* from, std::size_t length) {
  length = std::min(length, N - 1);
  std::wmemcpy(to, from, length);
  to[length] = L'\0';
}

// DRUV's bytes are characters one for one, whatever the locale says.
// Widens LENGTH bytes of TEXT, as far as they fit, into TO as a string.
template <std::size_t N>
void widen(wchar_t (&to)[N], const char* text, std::size_t length) {
  length = std::min(length, N - 1);
  for (std::size_t i = 0; i < length; ++i) to[i] = static_cast<unsigned char>(text[i]);
  to[length] = L'\0';
}

// Narrows LENGTH characters of TEXT, as far as they fit, into TO as a
// string; a character beyond a byte becomes '?'.
template <std::size_t N>
void narrow(char (&to)[N], const wchar_t* text, std::size_t length) {
  length = std::min(length, N - 1);
  for (std::size_t i = 0; i < length; ++i) {
    to[i] = text[i] <= 0xFF ? static_cast<char>(text[i]) : '?';
  }
  to[length] = '\0';
}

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

// $XDG_STATE_HOME/druv/history, else ~/.local/state/druv/history, into
// PATH; empty when neither folder is known or the path is too long.
// Relative paths do not count, as XDG says.
void find_history_file(char (&path)[PATH_SIZE]) {
  path[0] = '\0';
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') {
    join(path, {state, "/druv/history"});
    return;
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') join(path, {home, "/.local/state/druv/history"});
}

// Makes the missing folders above FILE, an absolute path, as "mkdir -p"
// does, private to the user.  A folder that cannot be made shows when the
// file cannot be written.
void make_folders_above(const char* file) {
  char folder[PATH_SIZE];
  if (!join(folder, {file})) return;
  for (char* slash = std::strchr(folder + 1, '/'); slash != nullptr;
       slash = std::strchr(slash + 1, '/')) {
    *slash = '\0';
    ::mkdir(folder, 0700);
    *slash = '/';
  }
}

// Writes HISTORY to FILE, mode 0600, through a new file put in its place
// whole; a history that cannot be written is left as it was, unsaid.
void save_history(HistoryW* history, const char* file) {
  make_folders_above(file);
  char process[24];
  std::snprintf(process, sizeof process, "%ld", static_cast<long>(::getpid()));
  char written[WRITTEN_PATH_SIZE];
  if (!join(written, {file, ".", process})) return;
  int fd = ::open(written, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  FILE* out = ::fchmod(fd, 0600) == 0 ? ::fdopen(fd, "w") : nullptr;
  if (out == nullptr) {
    ::close(fd);
    ::unlink(written);
    return;
  }
  HistEventW event;
  bool saved = libedit.history_w(history, &event, H_SAVE_FP, out) >= 0;
  saved = std::fclose(out) == 0 && saved;
  if (!saved || std::rename(written, file) != 0) ::unlink(written);
}

HistoryW* new_history() {
  HistoryW* history = libedit.history_winit();
  if (history == nullptr) return nullptr;
  HistEventW event;
  libedit.history_w(history, &event, H_SETSIZE, HISTORY_LINES);
  libedit.history_w(history, &event, H_SETUNIQUE, 1);  // no repeat of the line before
  return history;
}

int line_length(EditLine* editline) {
  const LineInfoW* line = libedit.el_wline(editline);
  return static_cast<int>(line->lastchar - line->buffer);
}

// True when NAME, as a completion gives it ("~/x" too), is a folder.
bool is_folder(const char* name) {
  char* expanded = name[0] == '~' ? libedit.tilde_expand(const_cast<char*>(name)) : nullptr;
  struct stat status;
  bool folder =
      ::stat(expanded != nullptr ? expanded : name, &status) == 0 && S_ISDIR(status.st_mode);
  std::free(expanded);
  return folder;
}

int terminal_width(EditLine* editline) {
  int columns = 0;
  libedit.el_wget(editline, EL_GETTC, "co", &columns);
  return columns > 0 ? columns : 80;
}

// Inserts TEXT at the cursor, widened a piece at a time.
void insert_text(EditLine* editline, const char* text) {
  wchar_t piece[INSERTED_PIECE + 1];
  for (std::size_t left = std::strlen(text); left > 0;) {
    std::size_t length = std::min(left, INSERTED_PIECE);
    widen(piece, text, length);
    libedit.el_winsertstr(editline, piece);
    text += length;
    left -= length;
  }
}

// A file name as a list of them shows it: a folder's with a '/' after it.
struct ListedName {
  const char* name;
  std::size_t length;
  bool folder;

  explicit ListedName(const char* file)
      : name(file), length(std::strlen(file)), folder(is_folder(file)) {}
  std::size_t shown_length() const { return length + (folder ? 1 : 0); }
  int shown_char(std::size_t i) const {
    return i < length ? static_cast<unsigned char>(name[i]) : '/';
  }
};

// Orders two of the names in a list as their shown forms sort, byte by
// byte.  Each comparison asks the file system again which is a folder: a
// list is rare, and so it needs no table of its own.
int compare_listed(const void* one, const void* other) {
  ListedName first(*static_cast<char* const*>(one));
  ListedName second(*static_cast<char* const*>(other));
  std::size_t shared = std::min(first.shown_length(), second.shown_length());
  for (std::size_t i = 0; i < shared; ++i) {
    int difference = first.shown_char(i) - second.shown_char(i);
    if (difference != 0) return difference;
  }
  return (first.shown_length() > shared) - (second.shown_length() > shared);
}

// The file names that WORD can begin, found by libedit's readline
// interface, and the part at their start that they all share.
class FileNames {
 public:
  explicit FileNames(const char* word)
      : names_(libedit.rl_completion_matches(word, libedit.rl_filename_completion_function)) {}
  ~FileNames() {
    if (names_ == nullptr) return;
    for (char** name = names_; *name != nullptr; ++name) std::free(*name);
    std::free(names_);
  }
  FileNames(const FileNames&) = delete;
  FileNames& operator=(const FileNames&) = delete;

  bool empty() const { return names_ == nullptr; }
  // Element 0 is the shared start, then the names.
  bool single() const { return names_[2] == nullptr; }
  const char* common() const { return names_[0]; }

  // Writes the names, sorted as shown, on lines of their own below the
  // line being edited, in columns, a '/' after each folder.
  void list(FILE* out, int width) {
    std::size_t count = 0;
    std::size_t longest = 0;
    for (char** name = names_ + 1; *name != nullptr; ++name, ++count) {
      longest = std::max(longest, ListedName(*name).shown_length());
    }
    std::qsort(names_ + 1, count, sizeof *names_, compare_listed);
    std::size_t per_row = std::max<std::size_t>(1, static_cast<std::size_t>(width) / (longest + 2));
    for (std::size_t i = 0; i < count; ++i) {
      ListedName shown(names_[1 + i]);
      bool row_start = i % per_row == 0;
      bool row_end = i % per_row == per_row - 1 || i + 1 == count;
      std::fprintf(out, "%s%s%s", row_start ? "\n" : "  ", shown.name, shown.folder ? "/" : "");
      if (!row_end) std::fprintf(out, "%*s", static_cast<int>(longest - shown.shown_length()), "");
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
    {L"^I", L"druv-complete"},       {L"^D", L"druv-end-or-delete"},
    {L"^R", L"druv-redisplay"},      {L"^U", L"vi-kill-line-prev"},
    {L"^W", L"ed-delete-prev-word"}, {L"\\e[3~", L"ed-delete-next-char"},
    {L"\\e[H", L"ed-move-to-beg"},   {L"\\eOH", L"ed-move-to-beg"},
    {L"\\e[1~", L"ed-move-to-beg"},  {L"\\e[7~", L"ed-move-to-beg"},
    {L"\\e[F", L"ed-move-to-end"},   {L"\\eOF", L"ed-move-to-end"},
    {L"\\e[4~", L"ed-move-to-end"},  {L"\\e[8~", L"ed-move-to-end"},
    {L"\\eOR", L"druv-template"},    // F3: xterm, tmux, screen
    {L"\\e[13~", L"druv-template"},  // F3: rxvt, VT220
    {L"\\e[[C", L"druv-template"},   // F3: the Linux console
};

class Editline : public LineEditor {
 public:
  Editline(EditLine* editline, FILE* output) : editline_(editline), output_(output) {
    find_history_file(history_file_);
    for (HistoryW*& history : histories_) history = new_history();
    HistEventW event;
    if (history_file_[0] != '\0' && histories_[COMMAND_HISTORY] != nullptr) {
      libedit.history_w(histories_[COMMAND_HISTORY], &event, H_LOAD, history_file_);
    }
    set_up_editline();
  }

  ~Editline() {
    if (command_added_) save_history(histories_[COMMAND_HISTORY], history_file_);
    // Without its terminal the editor leaves the mode alone: its own
    // restore would throw typed-ahead input away.
    libedit.el_wset(editline_, EL_EDITMODE, 0);
    libedit.el_end(editline_);
    for (HistoryW* history : histories_) {
      if (history != nullptr) libedit.history_wend(history);
    }
    std::fclose(output_);
    give_terminal_back();
  }

  Editline(const Editline&) = delete;
  Editline& operator=(const Editline&) = delete;

  EditedLine read_line(const char* prompt, LineKind kind, int limit, EditedText& line,
                       int* read_error) override {
    widen(prompt_, prompt, std::strlen(prompt));
    kind_ = kind;
    limit_ = std::min(limit, LONGEST_EDITED_LINE);
    kept_text_[0] = L'\0';
    kept_cursor_ = 0;
    listed_line_[0] = L'\0';
    read_error_ = 0;
    editing_mode_known = 0;
    resumed = 0;
    resized = 0;
    HistoryW* history = histories_[static_cast<int>(kind)];
    if (history != nullptr) libedit.el_wset(editline_, EL_HIST, libedit.history_w, history);
    for (const Binding& binding : KEY_BINDINGS) {
      libedit.el_wset(editline_, EL_BIND, binding.keys, binding.command, nullptr);
    }

    int count = 0;
    const wchar_t* text;
    {
      SignalsWhileEditing signals;
      text = libedit.el_wgets(editline_, &count);
      give_terminal_back();
      editing_mode_known = 0;
    }
    if (text == nullptr || count <= 0) {
      if (read_error_ != 0) *read_error = read_error_;
      return EditedLine::END;
    }
    std::size_t length = static_cast<std::size_t>(count);
    if (text[length - 1] == L'\n') --length;
    narrow(line, text, length);
    remember(kind, text, length);
    return EditedLine::LINE;
  }

 private:
  static constexpr int COMMAND_HISTORY = static_cast<int>(LineKind::COMMAND);

  static Editline& of(EditLine* editline) {
    void* editor = nullptr;
    libedit.el_wget(editline, EL_CLIENTDATA, &editor);
    return *static_cast<Editline*>(editor);
  }

  void set_up_editline() {
    libedit.el_wset(editline_, EL_CLIENTDATA, this);
    libedit.el_wset(editline_, EL_EDITOR, L"emacs");
    libedit.el_wset(editline_, EL_SIGNAL, 0);  // DRUV's own handlers, while reading only
    libedit.el_wset(editline_, EL_PROMPT, &Editline::prompt);
    libedit.el_wset(editline_, EL_GETCFN, &Editline::read_key);
    static constexpr Command COMMANDS[] = {
        {L"druv-insert", L"Insert a character unless the line is full", &Editline::insert},
        {L"druv-complete", L"Complete a file name where the prompt takes one", &Editline::complete},
        {L"druv-template", L"Type the rest of the last line, as F3 in DOS",
         &Editline::copy_template},
        {L"druv-end-or-delete", L"End of input on an empty line, else delete",
         &Editline::end_or_delete},
        {L"druv-redisplay", L"Redraw, or undo what made the line too long", &Editline::redisplay},
    };
    for (const Command& command : COMMANDS) {
      libedit.el_wset(editline_, EL_ADDFN, command.name, command.help, command.function);
    }
    // Every character that is not a control character inserts itself, the
    // bytes from 0x80 on too, as at the terminal without an editor.
    for (int c = 0x20; c <= 0xFF; ++c) {
      if (c == 0x7F) continue;
      const wchar_t key[] = {L'\\', octal_digit(c, 2), octal_digit(c, 1), octal_digit(c, 0), L'\0'};
      libedit.el_wset(editline_, EL_BIND, key, L"druv-insert", nullptr);
    }
  }

  // Digit PLACE of C in octal, as a key binding writes a character: "\377".
  static constexpr wchar_t octal_digit(int c, int place) {
    return static_cast<wchar_t>(L'0' + ((c >> (3 * place)) & 7));
  }

  // A line read at a prompt, LENGTH characters of TEXT, joins its history
  // and becomes the template for F3 there.  Empty lines join nothing.
  void remember(LineKind kind, const wchar_t* text, std::size_t length) {
    if (length == 0) return;
    int index = static_cast<int>(kind);
    copy_wide(templates_[index], text, length);
    if (kind == LineKind::KEY || histories_[index] == nullptr) return;
    HistEventW event;
    libedit.history_w(histories_[index], &event, H_ENTER, templates_[index]);
    if (kind == LineKind::COMMAND && history_file_[0] != '\0') {
      save_history(histories_[index], history_file_);
      command_added_ = true;
    }
  }

  // The line as it last was within the limit.
  void keep_line(EditLine* editline) {
    const LineInfoW* line = libedit.el_wline(editline);
    copy_wide(kept_text_, line->buffer, static_cast<std::size_t>(line->lastchar - line->buffer));
    kept_cursor_ = static_cast<int>(line->cursor - line->buffer);
  }

  void restore_kept_line(EditLine* editline) {
    const LineInfoW* line = libedit.el_wline(editline);
    libedit.el_cursor(editline, static_cast<int>(line->lastchar - line->cursor));
    libedit.el_deletestr(editline, line_length(editline));
    if (kept_text_[0] != L'\0') libedit.el_winsertstr(editline, kept_text_);
    libedit.el_cursor(editline, kept_cursor_ - static_cast<int>(std::wcslen(kept_text_)));
  }

  static wchar_t* prompt(EditLine* editline) { return of(editline).prompt_; }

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
        libedit.el_resize(editline);
        resumed = 1;
      }
      if (resumed) {
        resumed = 0;
        libedit.el_wset(editline, EL_REFRESH);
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
        struct pollfd input {
          STANDARD_INPUT, POLLIN, 0
        };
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
    libedit.el_winsertstr(editline, text);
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
    const LineInfoW* line = libedit.el_wline(editline);
    const wchar_t* start = line->cursor;
    while (start > line->buffer && start[-1] != L' ' && start[-1] != L'\t') --start;
    EditedText word;
    narrow(word, start, static_cast<std::size_t>(line->cursor - start));
    FileNames names(word);
    if (names.empty()) return CC_ERROR;
    const char* common = names.common();
    const char* ending = "";
    if (names.single()) {
      ending = is_folder(common) ? "/" : editor.kind_ == LineKind::COMMAND ? " " : "";
    }
    if (ending[0] != '\0' || std::strcmp(common, word) != 0) {
      libedit.el_deletestr(editline, static_cast<int>(std::strlen(word)));
      insert_text(editline, common);
      insert_text(editline, ending);
      // Where the names part, the next Tab lists them, as in the shells.
      if (!names.single()) editor.same_line_listed(libedit.el_wline(editline));
      return CC_REFRESH;
    }
    if (!editor.same_line_listed(line)) return CC_ERROR;
    names.list(editor.output_, terminal_width(editline));
    return CC_REDISPLAY;
  }

  // True when LINE is as it was at the last Tab that added nothing, which
  // it is then taken for.
  bool same_line_listed(const LineInfoW* line) {
    std::size_t length = static_cast<std::size_t>(line->lastchar - line->buffer);
    bool same = std::wcslen(listed_line_) == length &&
                std::wmemcmp(listed_line_, line->buffer, length) == 0;
    copy_wide(listed_line_, line->buffer, length);
    return same;
  }

  // F3: the rest of the last line of this kind, from the cursor on.
  static unsigned char copy_template(EditLine* editline, int) {
    const wchar_t* from = of(editline).templates_[static_cast<int>(of(editline).kind_)];
    const LineInfoW* line = libedit.el_wline(editline);
    int cursor = static_cast<int>(line->cursor - line->buffer);
    int after = static_cast<int>(line->lastchar - line->cursor);
    if (static_cast<int>(std::wcslen(from)) <= cursor) return CC_ERROR;
    libedit.el_cursor(editline, after);
    libedit.el_deletestr(editline, after);
    libedit.el_winsertstr(editline, from + cursor);
    return CC_REFRESH;
  }

  // Ctrl-D: the end of input on an empty line, as at the terminal without
  // an editor; otherwise it deletes the character under the cursor.
  static unsigned char end_or_delete(EditLine* editline, int) {
    const LineInfoW* line = libedit.el_wline(editline);
    if (line->buffer == line->lastchar) return CC_EOF;
    if (line->cursor == line->lastchar) return CC_ERROR;
    libedit.el_cursor(editline, 1);
    libedit.el_deletestr(editline, 1);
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
  char history_file_[PATH_SIZE] = {};     // empty when there is none
  HistoryW* histories_[LINE_KINDS] = {};  // by LineKind; KEY's stays empty
  WideText templates_[LINE_KINDS] = {};
  bool command_added_ = false;
  wchar_t prompt_[OutputBuffer::SIZE + 1] = {};
  LineKind kind_ = LineKind::KEY;
  int limit_ = 0;
  WideText kept_text_ = {};
  int kept_cursor_ = 0;
  WideText listed_line_ = {};  // the line at the last Tab that added nothing
  int read_error_ = 0;
};

// Room for the one editor, so that opening it takes nothing from the heap.
alignas(Editline) unsigned char editor_storage[sizeof(Editline)];
Editline* open_editor = nullptr;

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

LineEditor* open_line_editor() {
  if (::isatty(STANDARD_INPUT) != 1 || ::isatty(STANDARD_ERROR) != 1) return nullptr;
  if (editing_turned_off() || !terminal_can_edit()) return nullptr;
  if (::tcgetattr(STANDARD_INPUT, &found_mode) != 0) return nullptr;
  if (!load_libedit()) return nullptr;
  // The editor's output is buffered apart from DRUV's and flushed by it.
  int fd = ::fcntl(STANDARD_ERROR, F_DUPFD_CLOEXEC, 3);
  FILE* output = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
  if (output == nullptr) {
    if (fd >= 0) ::close(fd);
    return nullptr;
  }
  EditLine* editline = libedit.el_init("druv", stdin, output, output);
  // el_init set the terminal's mode for commands; DRUV keeps the one it found.
  give_terminal_back();
  if (editline == nullptr) {
    std::fclose(output);
    return nullptr;
  }
  open_editor = new (editor_storage) Editline(editline, output);
  return open_editor;
}

void close_line_editor() {
  if (open_editor == nullptr) return;
  open_editor->~Editline();
  open_editor = nullptr;
}

}  // namespace druv
