#include <gtest/gtest.h>

#include "druv_session.h"

namespace druv_test {
namespace {

const std::string PROMPT = "Enter Command: ";
const std::string WAIT = crlf("\nHit return to continue ...");

TEST(MainLoopEndToEnd, UnknownKeyThenEmptyLineThenExit) {
  Workspace workspace;
  SessionResult result = workspace.run("x\n\ne\n");
  EXPECT_EQ(result.err, main_menu() + PROMPT + crlf("\n=> Unknown command [x]") + WAIT +
                            main_menu() + PROMPT);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.status, 0);
}

TEST(MainLoopEndToEnd, EndOfInputAtCommandPrompt) {
  Workspace workspace;
  SessionResult result = workspace.run("");
  EXPECT_EQ(result.err, main_menu() + PROMPT + "\r\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_FALSE(result.timed_out);
}

}  // namespace
}  // namespace druv_test
