#include "platform/win32_platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace druv {

namespace {

constexpr std::uint32_t GRANTED_PARAGRAPHS = 0xFFF0;

void write_all(HANDLE handle, const char* data, std::size_t length) {
  while (length > 0) {
    DWORD written = 0;
    DWORD chunk = length > 0x10000 ? 0x10000 : static_cast<DWORD>(length);
    if (!WriteFile(handle, data, chunk, &written, nullptr) || written == 0) return;
    data += written;
    length -= written;
  }
}

// The DOS EXEC error code for a failure to start a program.
int exec_error_code(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return 2;
    case ERROR_PATH_NOT_FOUND: return 3;
    case ERROR_ACCESS_DENIED: return 5;
    case ERROR_NOT_ENOUGH_MEMORY: return 8;
    case ERROR_BAD_EXE_FORMAT: return 11;
    default: return 1;
  }
}

// The system's words for ERROR, without the full stop and line end that
// end them; good until the next call.
const char* error_text(DWORD error) {
  static char text[128];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                error, 0, text, sizeof text, nullptr);
  while (length > 0 && std::strchr(" .\r\n", text[length - 1]) != nullptr) --length;
  if (length == 0) {
    std::snprintf(text, sizeof text, "error %lu", static_cast<unsigned long>(error));
  } else {
    text[length] = '\0';
  }
  return text;
}

// The console behind standard error and the origin of its visible window;
// false when standard error is not a console.
bool console_window(HANDLE handle, CONSOLE_SCREEN_BUFFER_INFO& info) {
  return GetConsoleScreenBufferInfo(handle, &info) != 0;
}

class StandardError : public OutputSink {
 public:
  void write_out(const char* data, std::size_t length) override {
    write_all(GetStdHandle(STD_ERROR_HANDLE), data, length);
  }
};

StandardError standard_error;

// The console's own line input edits and recalls lines (the arrows, F3,
// F7): DRUV reads with it and its echo on, also after a child that turned
// them off.  Input that is no console is left alone.
void keep_console_line_input(HANDLE input) {
  DWORD mode = 0;
  if (!GetConsoleMode(input, &mode)) return;
  DWORD line_input = mode | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT;
  if (line_input != mode) SetConsoleMode(input, line_input);
}

}  // namespace

Win32Platform::Win32Platform()
    : Platform(standard_error),
      input_handle_(GetStdHandle(STD_INPUT_HANDLE)),
      error_handle_(GetStdHandle(STD_ERROR_HANDLE)) {
  // DRUV's own text stream does the CR LF and Ctrl-Z work.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  keep_console_line_input(input_handle_);
}

Win32Platform::~Win32Platform() { flush_console(); }

int Win32Platform::read_console_byte() {
  // One byte at a time, so that a child reads what follows the line.
  unsigned char byte;
  DWORD got = 0;
  if (ReadFile(input_handle_, &byte, 1, &got, nullptr)) return got == 1 ? byte : END_OF_TEXT;
  DWORD error = GetLastError();
  // A pipe whose writer has gone is at its end.
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return END_OF_TEXT;
  end_on_read_error(error_text(error));
}

void Win32Platform::set_cursor_position(CursorPosition position) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!console_window(error_handle_, info)) return;
  // Text written before must land where the cursor stood.
  flush_console();
  COORD cell{static_cast<SHORT>(info.srWindow.Left + position.column),
             static_cast<SHORT>(info.srWindow.Top + position.row)};
  SetConsoleCursorPosition(error_handle_, cell);
}

CursorPosition Win32Platform::cursor_position() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!console_window(error_handle_, info)) return {0, 0};
  int row = info.dwCursorPosition.Y - info.srWindow.Top;
  int column = info.dwCursorPosition.X - info.srWindow.Left;
  if (row < 0) row = 0;
  if (column < 0) column = 0;
  return {static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)};
}

void Win32Platform::write_blanks_at_cursor(unsigned count) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!console_window(error_handle_, info)) return;
  // Text written before must land before the cells are blanked.
  flush_console();
  DWORD written = 0;
  FillConsoleOutputCharacterA(error_handle_, ' ', count, info.dwCursorPosition, &written);
}

std::uint32_t Win32Platform::free_paragraphs() {
  MEMORYSTATUSEX status;
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return GRANTED_PARAGRAPHS;
  unsigned long long paragraphs = status.ullAvailPhys / 16;
  return paragraphs >= GRANTED_PARAGRAPHS ? GRANTED_PARAGRAPHS
                                          : static_cast<std::uint32_t>(paragraphs);
}

const char* Win32Platform::environment_value(const char* name) {
  // Windows' own rule: names match whatever their case (it spells COMSPEC
  // ComSpec).
  DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
  if (size == 0) return nullptr;
  environment_copy_.assign(size, '\0');
  DWORD length = GetEnvironmentVariableA(name, &environment_copy_[0], size);
  if (length == 0 || length >= size) return nullptr;
  environment_copy_.resize(length);
  return environment_copy_.c_str();
}

int Win32Platform::execute_program(const char* path, const CommandTail& tail, ProgramEnd& end) {
  CommandTailParts parts = split_command_tail(tail);
  std::string command_line = "\"";
  command_line += path;
  command_line += "\" ";
  command_line.append(parts.switch_word, parts.switch_length);
  command_line += ' ';
  command_line.append(parts.line, parts.line_length);

  STARTUPINFOA startup;
  std::memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;

  // The break key stops the child and not DRUV.
  SetConsoleCtrlHandler(nullptr, TRUE);
  BOOL started = CreateProcessA(path, &command_line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                &startup, &process);
  int result = 0;
  if (!started) {
    result = exec_error_code(GetLastError());
  } else {
    bool ended = WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0;
    DWORD exit_code = 0;
    end = ProgramEnd{};
    if (!ended) {
      end.no_status = "the wait for it failed";
    } else if (GetExitCodeProcess(process.hProcess, &exit_code)) {
      end.exit_status = static_cast<int>(exit_code);
    } else {
      end.no_status = "its exit code cannot be read";
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  SetConsoleCtrlHandler(nullptr, FALSE);
  keep_console_line_input(input_handle_);
  return result;
}

void Win32Platform::exit_program(int status) { std::exit(status); }

void write_standard_output(const char* data, std::size_t length) {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  // Text on Windows ends its lines with CR LF.
  while (length > 0) {
    const void* line_end = std::memchr(data, '\n', length);
    std::size_t line = line_end ? static_cast<const char*>(line_end) - data : length;
    write_all(output, data, line);
    if (line == length) return;
    write_all(output, "\r\n", 2);
    data += line + 1;
    length -= line + 1;
  }
}

Platform& system_platform() {
  static Win32Platform win32;
  return win32;
}

}  // namespace druv
