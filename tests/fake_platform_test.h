// The GoogleTest fixture of the unit tests: a fresh FakePlatform and an
// empty shell state for each test.
#ifndef DRUV_TESTS_FAKE_PLATFORM_TEST_H_
#define DRUV_TESTS_FAKE_PLATFORM_TEST_H_

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "fake_platform.h"

namespace druv {

class FakePlatformTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new FakePlatform with this console input, keeping everything else
  // set up so far (files, environment, how programs end, ...); call it
  // before the code under test runs.
  void give_input(const std::string& input);

  // READER gives every line from now on, as the line editor does at a
  // terminal; call it before anything is read.
  void read_lines_with(LineReader& reader);

  // Runs BODY; the status it ends the program with, or -1 when it
  // returned.  Ending the program leaves what BODY opened open, as the
  // end of a process does.
  int run_until_exit(const std::function<void()>& body);

  std::unique_ptr<FakePlatform> fake;
};

}  // namespace druv

#endif  // DRUV_TESTS_FAKE_PLATFORM_TEST_H_
