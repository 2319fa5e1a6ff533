#include "tools/tool_command.h"

#include <string>

#include "fake_platform_test.h"
#include "options/options_reader.h"

namespace druv {
namespace {

class ToolCommandTest : public FakePlatformTest {};

// Keys are 8-bit codes: a marked entry whose key is above 0x7F is asked
// like any other.
TEST_F(ToolCommandTest, MarkedEntryWithEightBitKeyIsAsked) {
  fake->files[OPTIONS_FILE_NAME] = "#c\n-\xe9 -1 name.\n=Design!\n~\n";
  give_input("design.pld\n");
  specify_file('c', shell.input_name);
  EXPECT_EQ(std::string(shell.input_name), "design.pld");
  EXPECT_EQ(fake->output, "\r\nDesign\r\n\r\nEnter [arg 1]: ");
  EXPECT_EQ(std::string(shell.options.value[0]), "design.pld ");
}

}  // namespace
}  // namespace druv
