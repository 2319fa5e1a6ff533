// Starting druv on Win32 (built with mingw-w64 and run under Wine in CI).
// The recording interpreter is a small program of its own, since a batch
// file cannot stand as COMSPEC.
#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "druv_session_internal.h"

namespace druv_test {

namespace {

// A path as Win32 takes it: the build gives POSIX paths, which Wine shows
// on drive Z:.
std::string native_path(std::string path) {
  // For example, "/src/bin" becomes "Z:\src\bin", while "C:/tmp" only gets its slash turned.
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

HANDLE inheritable_file(const std::string& path, bool for_writing) {
  // TRUE makes the handle inheritable; without it the child could not use the file as a standard
  // stream.
  SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  // CREATE_ALWAYS empties a file left by an earlier run in the same workspace, so its output does
  // not mix with the new one.
  HANDLE handle = CreateFileA(
      path.c_str(), for_writing ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
      &security, for_writing ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
  return handle;
}

// NAME=value entries, each NUL-terminated, ending with an empty one.
std::string environment_block(const std::map<std::string, std::string>& environment) {
  std::string block;
  for (const auto& [name, value] : environment) {
    block += name + "=" + value;
    // Added as a single character, since a C string would end at the NUL. A=1 and B=2 give "A=1",
    // NUL, "B=2", NUL, and the last NUL below closes the block.
    block += '\0';
  }
  // Windows itself needs these to start programs.
  for (const char* name : {"SystemRoot", "windir"}) {
    // A value the test set itself wins over the one from this process.
    if (environment.count(name)) continue;
    char value[MAX_PATH];
    DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    // The call returns 0 for an unset variable and, when the buffer is too small, the size it
    // needs, which is not below sizeof value. Both cases are left out.
    if (length > 0 && length < sizeof value) {
      block += std::string(name) + "=" + value;
      block += '\0';
    }
  }
  block += '\0';
  return block;
}

}  // namespace

std::string make_scratch_directory() {
  auto base = std::filesystem::temp_directory_path();
  for (unsigned attempt = 0;; ++attempt) {
    auto candidate = base / ("druv-e2e-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(GetTickCount()) + "-" + std::to_string(attempt));
    // create_directory() returns false for a name that is already taken, and the loop tries the
    // next number; other errors throw. The generic form has forward slashes, as file_path() adds
    // them.
    if (std::filesystem::create_directory(candidate)) return candidate.generic_string();
  }
}

std::map<std::string, std::string> default_environment(const Workspace& workspace) {
  char system_directory[MAX_PATH];
  GetSystemDirectoryA(system_directory, sizeof system_directory);
  return {{"PATH", native_path(std::string(DRUV_STANDIN_DIR) + "/bin") + ";" + system_directory},
          {"COMSPEC", workspace.recording_interpreter()},
          {"DRUV_TEST_COMMAND_LOG", native_path(workspace.file_path(RECORD_FILE))}};
}

std::string Workspace::recording_interpreter() const {
  // One program, fixed by the build, serves all workspaces, so the log's path has to travel in
  // DRUV_TEST_COMMAND_LOG.
  return native_path(DRUV_RECORDING_INTERPRETER);
}

SessionResult run_druv(const Workspace& workspace, const SessionFiles& files,
                       const std::string& script, InputKind input, int timeout_seconds) {
  SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE input_handle;
  HANDLE feed = nullptr;
  if (input == InputKind::kPipe) {
    if (!CreatePipe(&input_handle, &feed, &security, 0)) throw std::runtime_error("pipe");
    // The child must not inherit the write end: holding it open itself, it would never see the end
    // of its input.
    SetHandleInformation(feed, HANDLE_FLAG_INHERIT, 0);
  } else {
    // For kUnreadable the file is opened for writing alone, so reads through this handle fail.
    input_handle = inheritable_file(files.input, input == InputKind::kUnreadable);
  }
  HANDLE err = inheritable_file(files.err, true);
  HANDLE out = inheritable_file(files.out, true);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  // Without this flag the three handles below would be ignored.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input_handle;
  startup.hStdOutput = out;
  startup.hStdError = err;
  std::string program = native_path(DRUV_BINARY);
  // Quoted, because the path may contain spaces.
  std::string command_line = "\"" + program + "\"";
  for (const std::string& argument : workspace.arguments) command_line += " " + argument;
  std::string environment = environment_block(workspace.environment);
  std::string directory = native_path(workspace.path());
  PROCESS_INFORMATION process;
  // Wine's process start fails now and then when many tests start processes
  // at once; a short pause and a new try get past it.
  BOOL started = FALSE;
  DWORD start_error = 0;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    // The pauses grow from 200 to 800 ms, 2 seconds in all before the fifth and last try.
    if (attempt > 0) Sleep(200 * attempt);
    started = CreateProcessA(program.c_str(), &command_line[0], nullptr, nullptr, TRUE, 0,
                             &environment[0], directory.c_str(), &startup, &process);
    // Saved at once, before a later call can replace the error code.
    if (!started) start_error = GetLastError();
  }
  // The child has its own copies now. The read end of the pipe must be closed here, or writing to
  // it would not fail after druv has gone.
  CloseHandle(input_handle);
  CloseHandle(err);
  CloseHandle(out);
  if (!started) {
    // No feeder thread exists yet to close this end.
    if (feed) CloseHandle(feed);
    throw std::runtime_error("cannot start " + program + " (error " + std::to_string(start_error) +
                             ")");
  }

  std::thread feeder;
  if (feed) {
    feeder = std::thread([feed, script] {
      DWORD written = 0;
      // Blocks until the script is taken or the reader is gone, hence the separate thread. Closing
      // the handle afterwards gives druv its end of input.
      WriteFile(feed, script.data(), static_cast<DWORD>(script.size()), &written, nullptr);
      CloseHandle(feed);
    });
  }

  SessionResult result;
  if (WaitForSingleObject(process.hProcess, timeout_seconds * 1000) == WAIT_TIMEOUT) {
    result.timed_out = true;
    TerminateProcess(process.hProcess, 1);
    // TerminateProcess() returns before the process is fully gone, so the exit code is read only
    // after this wait.
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  if (feeder.joinable()) feeder.join();
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  // The 1 passed to TerminateProcess() is not druv's own status, so a killed run reports -1 as on
  // POSIX.
  result.status = result.timed_out ? -1 : static_cast<int>(status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}

}  // namespace druv_test
