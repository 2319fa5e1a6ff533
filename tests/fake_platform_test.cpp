#include "fake_platform_test.h"

#include "console/console_input.h"
#include "state/shell_state.h"

namespace druv {

void FakePlatformTest::SetUp() {
  give_input("");
  reset_shell_state();
}

void FakePlatformTest::TearDown() {
  set_line_reader(nullptr);
  set_platform(nullptr);
  set_file_system(nullptr);
  fake.reset();
}

void FakePlatformTest::give_input(const std::string& input) {
  FakeSetup setup = fake ? fake->setup() : FakeSetup{};
  setup.input = input;
  fake = std::make_unique<FakePlatform>(std::move(setup));
  set_platform(fake.get());
  set_file_system(fake.get());
  reset_console_input();
}

int FakePlatformTest::run_until_exit(const std::function<void()>& body) {
  return run_program(body);
}

}  // namespace druv
