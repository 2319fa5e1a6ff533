/*
 * Checks how a command line is handed to the interpreter that COMSPEC names, and what is said when
 * it is not run or fails. The fake platform supplies the free memory, the environment and the
 * child's end, and records programs started, lookups and output. run_command tests the length,
 * then the memory, then COMSPEC, and a refusal at one step must leave the later ones untouched.
 * Its result gives -1 for a refusal or the error code of a failed start, and goes to
 * report_not_run or report_failure for the words.
 */
#include "console/program_runner.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fake_platform_test.h"

namespace druv {
namespace {

const std::string INTERPRETER = "/bin/interpreter";

class ProgramRunnerTest : public FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    fresh_run();
  }

  // A new platform whose environment holds COMSPEC alone.
  void fresh_run() {
    give_input("");
    // Assigning through the base part puts the members of FakeSetup back to their defaults and
    // leaves the rest of the fake as it is.
    static_cast<FakeSetup&>(*fake) = FakeSetup{};
    fake->environment = {{"COMSPEC", INTERPRETER}};
  }

  // The DOS command tail that LINE should be handed over with.
  static std::string tail_for(const std::string& line) {
    CommandTail tail;
    // The real build_command_tail makes the expected tail, so comparing with it checks the handing
    // over and not the format; the count byte and the full size are tested on their own.
    EXPECT_TRUE(build_command_tail(tail, line.data(), line.size()));
    return command_tail_bytes(tail);
  }
};

TEST_F(ProgramRunnerTest, HandsTheLineToComspecAsACommandTail) {
  for (std::size_t length : {0u, 1u, 80u, 122u, 123u}) {
    fresh_run();
    std::string line(length, 'a');
    if (length > 1) line[length / 2] = ' ';
    EXPECT_EQ(run_command(line.c_str()).code(), 0) << length;
    ASSERT_EQ(fake->executed.size(), 1u) << length;
    EXPECT_EQ(fake->executed[0].path, INTERPRETER);
    EXPECT_EQ(fake->executed[0].tail, tail_for(line)) << length;
    // The first byte counts the line and three characters more. At the limit, 123 + 3 = 126
    // counted characters, the count byte and one closing byte make up the 128 bytes expected
    // below.
    EXPECT_EQ(static_cast<unsigned char>(fake->executed[0].tail[0]), length + 3) << length;
    EXPECT_EQ(fake->output, "") << "run_command shows nothing";
  }
  EXPECT_EQ(tail_for(std::string(123, 'a')).size(), 128u);
}

TEST_F(ProgramRunnerTest, PassesEveryByteOfTheLineUnchanged) {
  // Quotes, a tab, a semicolon and bytes above 0x7f must arrive as they are: nothing is quoted,
  // escaped or cut at a blank.
  std::string line = "echo \"a\tb\" 'c' \xe9\xff ;";
  run_command(line.c_str());
  ASSERT_EQ(fake->executed.size(), 1u);
  EXPECT_EQ(fake->executed[0].line(), line);
}

TEST_F(ProgramRunnerTest, RefusesALineOver123CharactersBeforeAnythingElse) {
  for (std::size_t length : {124u, 200u, 255u}) {
    fresh_run();
    EXPECT_EQ(run_command(std::string(length, 'a').c_str()).code(), -1) << length;
    EXPECT_TRUE(fake->executed.empty());
    EXPECT_EQ(fake->memory_probes, 0);
    EXPECT_TRUE(fake->environment_lookups.empty());
    EXPECT_EQ(fake->output, "");
  }
}

TEST_F(ProgramRunnerTest, NeedsAtLeast0x440ParagraphsFree) {
  struct Case {
    // The limit is 0x440 paragraphs of 16 bytes, 17408 bytes, and 0x43f is one paragraph short.
    // The largest value must count as plenty; taken as a signed number it would be -1 and be
    // refused.
    std::uint32_t paragraphs;
    int result;
  } cases[] = {{0, -1}, {0x43f, -1}, {0x440, 0}, {0x441, 0}, {0xfff0, 0}, {0xffffffff, 0}};
  for (const Case& c : cases) {
    fresh_run();
    fake->paragraphs = c.paragraphs;
    EXPECT_EQ(run_command("dir").code(), c.result) << c.paragraphs;
    EXPECT_EQ(fake->executed.size(), c.result == 0 ? 1u : 0u) << c.paragraphs;
    EXPECT_EQ(fake->memory_probes, 1);
    if (c.result == -1) {
      EXPECT_TRUE(fake->environment_lookups.empty()) << "COMSPEC is looked up after memory";
    }
    EXPECT_EQ(fake->output, "");
  }
}

TEST_F(ProgramRunnerTest, NeedsComspecSpelledExactly) {
  // The name must match whole and in its case. The single recorded lookup shows that no other
  // spelling is tried.
  const std::map<std::string, std::string> environments[] = {
      {},
      {{"comspec", INTERPRETER}},
      {{"Comspec", INTERPRETER}},
      {{"COMSPECX", INTERPRETER}},
      {{"COMSPE", INTERPRETER}},
      {{"XCOMSPEC", INTERPRETER}},
  };
  for (const auto& environment : environments) {
    fresh_run();
    fake->environment = environment;
    EXPECT_EQ(run_command("dir").code(), -1);
    EXPECT_TRUE(fake->executed.empty());
    EXPECT_EQ(fake->environment_lookups, std::vector<std::string>{"COMSPEC"});
    EXPECT_EQ(fake->output, "");
  }
}

TEST_F(ProgramRunnerTest, ReturnsTheErrorCodeOfAnInterpreterThatCannotStart) {
  for (int code : {1, 2, 3, 5, 8, 11}) {
    fresh_run();
    // The code of the failed start comes back unchanged. The codes used are above 0, which keeps
    // them apart from the -1 of a refusal.
    fake->exec_result = code;
    EXPECT_EQ(run_command("dir").code(), code);
    EXPECT_EQ(fake->output, "");
  }
}

TEST_F(ProgramRunnerTest, EchoAndRunShowsTheLineEvenWhenItIsRefused) {
  struct Case {
    std::string line;
    bool comspec_set;
    int result;
  } cases[] = {
      {"lgc -i a.pld", true, 0},
      {"", true, 0},
      {"dir", false, -1},
      {std::string(123, 'b'), true, 0},
      {std::string(124, 'b'), true, -1},
  };
  for (const Case& c : cases) {
    fresh_run();
    if (!c.comspec_set) fake->environment.clear();
    EXPECT_EQ(echo_and_run(c.line.c_str()).code(), c.result) << c.line;
    // The echo comes before the checks, so a line of 124 characters is shown in full and then
    // refused. An empty line is not refused but run.
    EXPECT_EQ(fake->output, "Command line [" + c.line + "]\r\n");
    EXPECT_EQ(fake->executed.size(), c.result == 0 ? 1u : 0u) << c.line;
  }
}

TEST_F(ProgramRunnerTest, FlushesTheConsoleBeforeTheChildStarts) {
  std::size_t written = 0;
  std::size_t flushed = 0;
  fake->on_execute = [&](const ExecutedProgram&) {
    written = fake->output.size();
    flushed = fake->flushed_length;
  };
  echo_and_run("dir");
  ASSERT_EQ(fake->executed.size(), 1u);
  // Without this check a run that wrote nothing would pass as 0 == 0. Text still buffered when the
  // child starts could appear after the child's own output.
  EXPECT_GT(written, 0u);
  EXPECT_EQ(flushed, written);
}

}  // namespace
}  // namespace druv

namespace druv {
namespace {

// Each way a line is not run has its own words; a run that happened says
// nothing here, however its program ended.
TEST_F(ProgramRunnerTest, ReportNotRunSaysWhyForEachCause) {
  struct Case {
    std::string name;
    std::function<void(FakePlatform&)> set_up;
    std::string line;
    std::string said;
  } cases[] = {
      {"too long", [](FakePlatform&) {}, std::string(124, 'a'),
       "\r\n=> Command not run: longer than 123 characters\r\n"},
      {"no COMSPEC", [](FakePlatform& f) { f.environment.clear(); }, "dir",
       "\r\n=> Command not run: COMSPEC is not set\r\n"},
      {"memory", [](FakePlatform& f) { f.paragraphs = 0x43f; }, "dir",
       "\r\n=> Command not run: not enough free memory\r\n"},
      {"cannot start", [](FakePlatform& f) { f.exec_result = 8; }, "dir",
       std::string("\r\n=> Command not run: cannot start ") + INTERPRETER + " (error 8)\r\n"},
      {"ran and failed", [](FakePlatform& f) { f.program_end.exit_status = 1; }, "dir", ""},
  };
  for (const Case& c : cases) {
    fresh_run();
    // The cause is set after fresh_run, which would otherwise undo it.
    c.set_up(*fake);
    report_not_run(run_command(c.line.c_str()));
    EXPECT_EQ(fake->output, c.said) << c.name;
  }
}

TEST_F(ProgramRunnerTest, ReportFailureTellsAnExitStatusFromASignal) {
  struct Case {
    // The end holds an exit status and a signal, and may add why waiting gave no status. Zero for
    // both means success only when no such reason is there.
    ProgramEnd end;
    int exec_result;
    std::string said;
  } cases[] = {
      {{0, 0}, 0, ""},
      {{2, 0}, 0, "\r\n=> Command failed: exit status 2\r\n"},
      {{0, 9}, 0, "\r\n=> Command failed: ended by signal 9\r\n"},
      {{4, 0}, 2, ""},  // never started: report_not_run speaks for it
      // A wait that gave no status is no success.
      {{0, 0, "No child processes"},
       0,
       "\r\n=> Command failed: no exit status (No child processes)\r\n"},
  };
  for (const Case& c : cases) {
    fresh_run();
    fake->program_end = c.end;
    fake->exec_result = c.exec_result;
    report_failure(run_command("dir"));
    EXPECT_EQ(fake->output, c.said) << c.end.exit_status << "/" << c.end.signal;
  }
}

}  // namespace
}  // namespace druv
