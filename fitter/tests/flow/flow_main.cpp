// The flow tests need yosys, Berkeley ABC, iverilog and jedutil; without
// one of them every test exits 77, which CTest shows as skipped.
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

#include "support.h"

namespace {

struct Tool {
  const char* program;
  const char* package;
};
constexpr Tool kTools[] = {{"yosys", "yosys"},
                           {"berkeley-abc", "berkeley-abc"},
                           {"iverilog", "iverilog"},
                           {"vvp", "iverilog"},
                           {"jedutil", "mame-tools"}};

constexpr int kSkipped = 77;

bool listing_only(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!listing_only(argc, argv)) {
    for (const Tool& tool : kTools) {
      if (!galfit_test::have_program(tool.program)) {
        std::printf("skipped: %s is not installed (apt-get install %s)\n", tool.program,
                    tool.package);
        return kSkipped;
      }
    }
  }
  return RUN_ALL_TESTS();
}
