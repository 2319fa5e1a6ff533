/*
 * Builds the fake machine a test runs on, and builds it anew when the console input changes, since
 * the input is part of a fake's setup.
 */
#include "fake_platform_test.h"

#include "console/console_input.h"
#include "machine.h"
#include "state/shell_state.h"

namespace druv {

void FakePlatformTest::SetUp() {
  give_input("");
  reset_shell_state();
}

void FakePlatformTest::TearDown() {
  install_machine(nullptr, nullptr);
  fake.reset();
}

void FakePlatformTest::give_input(const std::string& input) {
  // The first call, from SetUp, finds no fake and starts from a default setup.
  FakeSetup setup = fake ? fake->setup() : FakeSetup{};
  setup.input = input;
  fake = std::make_unique<FakePlatform>(std::move(setup));
  install_machine(fake.get(), fake.get());
}

void FakePlatformTest::read_lines_with(LineReader& reader) {
  install_machine(fake.get(), fake.get(), &reader);
}

int FakePlatformTest::run_until_exit(const std::function<void()>& body) {
  return run_program(body);
}

}  // namespace druv
