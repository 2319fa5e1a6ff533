// The recording command interpreter of the Win32 end-to-end tests:
// "recording-interpreter /C LINE" appends LINE to the file named by
// DRUV_TEST_COMMAND_LOG, then runs it with the system's cmd.exe.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The text after "/C " in this program's own command line, as cmd.exe
// takes it: Windows hands a program its command line whole.
bool line_after_switch(std::string& line) {
  const char* text = GetCommandLineA();
  if (*text == '"') {
    text = std::strchr(text + 1, '"');
    if (text == nullptr) return false;
    ++text;
  } else {
    while (*text != '\0' && *text != ' ' && *text != '\t') ++text;
  }
  while (*text == ' ' || *text == '\t') ++text;
  if (text[0] != '/' || (text[1] != 'C' && text[1] != 'c')) return false;
  text += 2;
  if (*text == ' ') ++text;
  line = text;
  return true;
}

}  // namespace

int main() {
  std::string line;
  if (!line_after_switch(line)) return 2;
  char log_name[MAX_PATH];
  DWORD length = GetEnvironmentVariableA("DRUV_TEST_COMMAND_LOG", log_name, sizeof log_name);
  if (length > 0 && length < sizeof log_name) {
    if (std::FILE* log = std::fopen(log_name, "ab")) {
      std::fprintf(log, "%s\n", line.c_str());
      std::fclose(log);
    }
  }
  char system_directory[MAX_PATH];
  GetSystemDirectoryA(system_directory, sizeof system_directory);
  std::string program = std::string(system_directory) + "\\cmd.exe";
  std::string command_line = "\"" + program + "\" /C " + line;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  if (!CreateProcessA(program.c_str(), &command_line[0], nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return 127;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}
