// The Win32 platform's own rules, where they differ from POSIX's.
#include "platform/win32_platform.h"

#include "platform/system_file_system.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

namespace druv {
namespace {

std::string system_file(const char* name) {
  char directory[MAX_PATH];
  GetSystemDirectoryA(directory, sizeof directory);
  return std::string(directory) + "\\" + name;
}

// The command tail of LINE, as the program runner builds it.
CommandTail tail_of(const std::string& line) {
  CommandTail tail;
  build_command_tail(tail, line.data(), line.size());
  return tail;
}

TEST(Win32PlatformTest, EnvironmentNamesMatchWhateverTheirCase) {
  Win32Platform win32;
  ASSERT_TRUE(SetEnvironmentVariableA("ComSpec", "C:\\interpreter.exe"));
  const char* value = win32.environment_value("COMSPEC");
  ASSERT_NE(value, nullptr);
  EXPECT_STREQ(value, "C:\\interpreter.exe");
  EXPECT_EQ(win32.environment_value("COMSPECX"), nullptr);
}

TEST(Win32PlatformTest, DirectoriesAreNeitherOpenedNorDeleted) {
  SystemFileSystem win32;
  auto directory = std::filesystem::temp_directory_path() / "druv-win32-directory";
  std::filesystem::create_directory(directory);
  InputFileSlot slot;
  EXPECT_FALSE(win32.open_for_reading(directory.string().c_str(), FileRule::NOT_A_DIRECTORY, slot));
  EXPECT_FALSE(win32.delete_file(directory.string().c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(directory));
  std::filesystem::remove(directory);
}

TEST(Win32PlatformTest, ProgramsRunThroughTheInterpreterAndFailuresGiveExecCodes) {
  Win32Platform win32;
  CommandTail tail = tail_of("exit 3");
  std::string interpreter = system_file("cmd.exe");
  ProgramEnd end;
  EXPECT_EQ(win32.execute_program(interpreter.c_str(), tail, end), 0)
      << "the exit status of the command is not collected";
  EXPECT_EQ(end.exit_status, 3) << "it is passed on beside the result";
  std::string missing = system_file("no-such-interpreter.exe");
  EXPECT_EQ(win32.execute_program(missing.c_str(), tail, end), 2);
}

TEST(Win32PlatformTest, VideoCallsDoNothingWithoutAConsole) {
  // Standard error of a test run is a file or a pipe: the console calls fail
  // and nothing is written.
  Win32Platform win32;
  win32.set_cursor_position({3, 4});
  win32.write_blanks_at_cursor(2000);
  CursorPosition cursor = win32.cursor_position();
  EXPECT_EQ(cursor.row, 0);
  EXPECT_EQ(cursor.column, 0);
}

}  // namespace
}  // namespace druv
