// The open flow example: DRUV drives the five wrapper tools of
// examples/open-flow/bin, which stand on yosys, Berkeley ABC and Icarus
// Verilog, and takes the sample adder from source to a passing simulation.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "druv_session.h"

namespace druv_test {
namespace {

const std::string EXAMPLE_DIR = std::string(DRUV_SOURCE_DIR) + "/examples/open-flow";
const std::string WRAPPER_DIR = EXAMPLE_DIR + "/bin";
const std::string WORKSPACE_DIR = EXAMPLE_DIR + "/workspace";

std::string search_path() {
  const char* path = std::getenv("PATH");
  return path != nullptr && *path != '\0' ? path : "/usr/bin:/bin";
}

bool on_path(const std::string& program, const std::string& path) {
  std::istringstream dirs(path);
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// The programs the wrappers call that PATH lacks, blank-separated.
std::string missing_tools() {
  std::string missing;
  for (const char* program : {"yosys", "berkeley-abc", "iverilog", "vvp"}) {
    if (!on_path(program, search_path())) missing += std::string(" ") + program;
  }
  return missing;
}

void copy_workspace(const Workspace& workspace) {
  for (const auto& entry : std::filesystem::directory_iterator(WORKSPACE_DIR)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    workspace.write_file(entry.path().filename().string(), text.str());
  }
}

struct ShellResult {
  int status;
  std::string err;
};

// Runs LINE with /bin/sh in the workspace, standard error captured.
ShellResult run_shell(const Workspace& workspace, const std::string& line) {
  std::string command = "cd '" + workspace.path() + "' && { " + line + "; } 2>.shell-stderr";
  int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, workspace.read_file(".shell-stderr")};
}

// LINE with the wrappers first on PATH.
std::string with_wrappers(const std::string& line) {
  return "PATH='" + WRAPPER_DIR + ":" + search_path() + "' " + line;
}

// Every combination of a[0] a[1] b[0] b[1] cin, the first the leftmost
// bit, with s[0] s[1] cout of the sum: worked out here, not by a tool.
std::string adder_vectors() {
  std::string vectors;
  for (int n = 0; n < 32; ++n) {
    auto bit = [n](int column) { return (n >> (4 - column)) & 1; };
    int sum = bit(0) + 2 * bit(1) + bit(2) + 2 * bit(3) + bit(4);
    for (int column = 0; column < 5; ++column) vectors += static_cast<char>('0' + bit(column));
    vectors += ' ';
    for (int place = 0; place < 3; ++place)
      vectors += static_cast<char>('0' + ((sum >> place) & 1));
    vectors += '\n';
  }
  return vectors;
}

const char ADDER_VECTOR_HEADER[] =
    "# Test vectors of adder.opt, made by testv: every combination of the inputs\n"
    "# with the outputs the design gives, found by simulating its netlist.\n"
    "# One vector a line: the input bits, a blank, the output bits, each in\n"
    "# the order of the names below; 1 is high, 0 is low.\n"
    "# inputs:  a[0] a[1] b[0] b[1] cin\n"
    "# outputs: s[0] s[1] cout\n";

const char ADDER_EQUATIONS[] =
    "# Equation listing of adder.opt, made by jm with Berkeley ABC.\n"
    "# Each node is a sum of products: ! is NOT, * is AND, + is OR.\n"
    "# This lists the logic only; it is not a device fuse map.\n"
    "\n"
    "INORDER = a[0] a[1] b[0] b[1] cin;\n"
    "OUTORDER = s[0] s[1] cout;\n"
    "\n"
    "s[0] = !a[0] * !b[0] * cin\n"
    "     + !a[0] * b[0] * !cin\n"
    "     + a[0] * !b[0] * !cin\n"
    "     + a[0] * b[0] * cin;\n"
    "\n"
    "s[1] = !a[1] * !b[0] * b[1] * !cin\n"
    "     + a[1] * !b[0] * !b[1] * !cin\n"
    "     + !a[1] * b[0] * !b[1] * cin\n"
    "     + a[1] * b[0] * b[1] * cin\n"
    "     + !a[0] * !a[1] * b[1] * !cin\n"
    "     + !a[0] * a[1] * !b[1] * !cin\n"
    "     + !a[0] * !a[1] * !b[0] * b[1]\n"
    "     + !a[0] * a[1] * !b[0] * !b[1]\n"
    "     + a[0] * !a[1] * !b[1] * cin\n"
    "     + a[0] * a[1] * b[1] * cin\n"
    "     + a[0] * !a[1] * b[0] * !b[1]\n"
    "     + a[0] * a[1] * b[0] * b[1];\n"
    "\n"
    "cout = b[0] * b[1] * cin\n"
    "     + a[0] * b[1] * cin\n"
    "     + a[0] * b[0] * b[1]\n"
    "     + a[1] * b[1]\n"
    "     + a[1] * b[0] * cin\n"
    "     + a[0] * a[1] * cin\n"
    "     + a[0] * a[1] * b[0];\n";

// Runs only where the tools are installed; CI installs them.
class OpenFlowWithTools : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string missing = missing_tools();
    if (!missing.empty()) {
      GTEST_SKIP() << "the open flow needs yosys, berkeley-abc and iverilog; missing:" << missing
                   << " (apt-get install --no-install-recommends yosys berkeley-abc iverilog)";
    }
  }
};

// C, O, J, T and S in a row, each answering its input at the marked
// input option and opening the option menu before it runs.
TEST_F(OpenFlowWithTools, SampleAdderGoesFromSourceToAPassingSimulation) {
  Workspace workspace;
  copy_workspace(workspace);
  workspace.environment["PATH"] = WRAPPER_DIR + ":" + search_path();
  std::string script =
      "c\nadder.v\no\nt\nadder\nl\n\n\n\n"
      "o\nadder.int\no\ns\n\n\n\n"
      "j\nadder.opt\no\n\n\n\n"
      "t\nadder.opt\no\n\n\n\n"
      "s\nadder.v\no\nb\nadder_tb.v\n\n\n\n"
      "e\n";

  SessionResult result = workspace.run(script, InputKind::kFile, 60);

  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(workspace.commands_run(), (std::vector<std::string>{
                                          "lgc -i adder.v  -o adder.int -t adder  -l  ",
                                          "optimize -i adder.int  -o adder.opt -s  ",
                                          "jm -i adder.opt  -o adder.jed",
                                          "testv -i adder.opt  -o adder.tst",
                                          "sim -i adder.v  -o adder.sim -b adder_tb.v ",
                                      }));
  for (const char* netlist : {"adder.int", "adder.opt"}) {
    std::string text = workspace.read_file(netlist);
    EXPECT_NE(text.find("\n.model adder\n.inputs a[0] a[1] b[0] b[1] cin\n"
                        ".outputs s[0] s[1] cout\n"),
              std::string::npos)
        << netlist << ":\n"
        << text;
    EXPECT_EQ(text.find(".latch"), std::string::npos) << netlist;
  }
  EXPECT_NE(workspace.read_file("adder.opt").find("written by ABC"), std::string::npos);
  EXPECT_NE(workspace.read_file("adder.lst").find("Executing BLIF backend"), std::string::npos);
  EXPECT_EQ(workspace.read_file("adder.jed"), ADDER_EQUATIONS);
  EXPECT_EQ(workspace.read_file("adder.tst"), ADDER_VECTOR_HEADER + adder_vectors());
  std::string log = workspace.read_file("adder.sim");
  EXPECT_NE(log.find("\nPASS: all 32 sums of a + b + cin are right\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("FAIL"), std::string::npos) << log;
  EXPECT_NE(result.err.find("sim: PASS"), std::string::npos);

  // The compiler's netlist, before optimisation, gives the same sums.
  ShellResult vectors = run_shell(workspace, with_wrappers("testv -i adder.int -o int.tst -b"));
  EXPECT_EQ(vectors.status, 0) << vectors.err;
  EXPECT_EQ(workspace.read_file("int.tst"), adder_vectors());
}

// A wrong adder: the simulator's verdict is FAIL and its status not 0.
TEST_F(OpenFlowWithTools, SimulatorReportsAFailingTestbench) {
  Workspace workspace;
  copy_workspace(workspace);
  std::string design = workspace.read_file("adder.v");
  std::string correct_sum = "x ^ y ^ ci";
  design.replace(design.find(correct_sum), correct_sum.size(), "x ^ y");
  workspace.write_file("adder.v", design);

  ShellResult run =
      run_shell(workspace, with_wrappers("sim -i adder.v -o adder.sim -b adder_tb.v"));

  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("sim: FAIL: "), std::string::npos) << run.err;
  EXPECT_NE(workspace.read_file("adder.sim").find("\nFAIL"), std::string::npos);
}

// The columns of the vectors follow the header's names: a design that is
// not symmetric in its inputs shows any swap.  Verilog input is
// synthesised first; a design with a flip-flop is refused.
TEST_F(OpenFlowWithTools, TestVectorsFollowTheNamedColumns) {
  Workspace workspace;
  workspace.write_file("pq.v",
                       "module pq (input p, input q, output y, output z);\n"
                       "  assign y = p & ~q;\n"
                       "  assign z = ~p;\n"
                       "endmodule\n");
  workspace.write_file("flop.v",
                       "module flop (input clk, input d, output reg q);\n"
                       "  always @(posedge clk) q <= d;\n"
                       "endmodule\n");
  ShellResult made = run_shell(workspace, with_wrappers("testv -i pq.v -o pq.tst"));
  ShellResult refused = run_shell(workspace, with_wrappers("testv -i flop.v -o flop.tst"));

  EXPECT_EQ(made.status, 0) << made.err;
  std::string vectors = workspace.read_file("pq.tst");
  EXPECT_NE(vectors.find("\n# inputs:  p q\n# outputs: y z\n00 01\n01 01\n10 10\n11 00\n"),
            std::string::npos)
      << vectors;
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("flip-flops"), std::string::npos) << refused.err;
  EXPECT_FALSE(workspace.exists("flop.tst"));
}

// A cover of the off-set (output column 0): listed as it stands with -m,
// and as a sum of products of the on-set when collapsed.
TEST_F(OpenFlowWithTools, EquationsOfAnOffSetCover) {
  Workspace workspace;
  workspace.write_file("nand.blif",
                       ".model nand\n.inputs a b\n.outputs y\n.names a b y\n11 0\n.end\n");
  ShellResult gates = run_shell(workspace, with_wrappers("jm -i nand.blif -o gates.jed -m"));
  ShellResult flat = run_shell(workspace, with_wrappers("jm -i nand.blif -o flat.jed"));

  EXPECT_EQ(gates.status, 0) << gates.err;
  EXPECT_EQ(flat.status, 0) << flat.err;
  const std::string orders = "INORDER = a b;\nOUTORDER = y;\n\n";
  EXPECT_NE(workspace.read_file("gates.jed").find(orders + "y = !(a * b);\n"), std::string::npos);
  EXPECT_NE(workspace.read_file("flat.jed").find(orders + "y = !a\n  + !b;\n"), std::string::npos);
}

// The tools' own failures, including ABC's, which ends with status 0 on
// input it cannot read, come back as a message and status 1, no output.
TEST_F(OpenFlowWithTools, ToolFailuresAreReported) {
  Workspace workspace;
  workspace.write_file("broken.v", "module broken (input a\n");
  workspace.write_file("fake.int", ".model fake\n.inputs a\nthis is no netlist\n");
  struct Case {
    const char* command;
    const char* message;
    const char* output;
  };
  const Case cases[] = {
      {"lgc -i broken.v -o broken.int", "lgc: synthesis of broken.v failed\n", "broken.int"},
      {"optimize -i broken.v -o broken.opt", "optimize: broken.v is not a BLIF netlist\n",
       "broken.opt"},
      {"optimize -i fake.int -o fake.opt", "optimize: optimisation of fake.int failed\n",
       "fake.opt"},
      {"jm -i fake.int -o fake.jed", "jm: ABC could not read the netlist fake.int\n", "fake.jed"},
      {"testv -i broken.v -o broken.tst", "testv: synthesis of broken.v failed\n", "broken.tst"},
  };
  for (const Case& c : cases) {
    ShellResult run = run_shell(workspace, with_wrappers(c.command));
    EXPECT_EQ(run.status, 1) << c.command;
    std::string message = c.message;
    EXPECT_EQ(run.err.substr(run.err.size() - std::min(run.err.size(), message.size())), message)
        << run.err;
    EXPECT_FALSE(workspace.exists(c.output)) << c.output;
  }
}

// Each wrapper: its usage line without arguments, a message for a missing
// input file, and one for a missing tool; none writes its output then.
// These need none of the tools.
TEST(OpenFlowWrappers, RefuseMissingArgumentsInputAndTools) {
  struct Case {
    const char* wrapper;
    const char* arguments;  // with an input that is there
    const char* input;      // what it calls its input
    const char* tool;       // the first tool it looks for
  };
  const Case cases[] = {
      {"lgc", "-i adder.v -o out.int", "design", "yosys"},
      {"optimize", "-i adder.v -o out.opt", "netlist", "berkeley-abc"},
      {"jm", "-i adder.v -o out.jed", "netlist", "berkeley-abc"},
      {"testv", "-i adder.v -o out.tst", "design", "yosys"},
      {"sim", "-i adder.v -o out.sim -b adder_tb.v", "design", "iverilog"},
  };
  Workspace workspace;
  copy_workspace(workspace);
  for (const Case& c : cases) {
    std::string wrapper = "'" + WRAPPER_DIR + "/" + c.wrapper + "'";

    ShellResult bare = run_shell(workspace, wrapper);
    EXPECT_EQ(bare.status, 2) << c.wrapper;
    EXPECT_EQ(bare.err.rfind(std::string("usage: ") + c.wrapper + " -i ", 0), 0u) << bare.err;

    ShellResult no_input = run_shell(workspace, wrapper + " -i nosuch.v -o out.x");
    EXPECT_EQ(no_input.status, 1) << c.wrapper;
    EXPECT_EQ(no_input.err,
              std::string(c.wrapper) + ": cannot read the " + c.input + " nosuch.v\n");

    ShellResult no_tool = run_shell(workspace, "PATH=/nonexistent " + wrapper + " " + c.arguments);
    EXPECT_EQ(no_tool.status, 1) << c.wrapper;
    EXPECT_EQ(no_tool.err.rfind(std::string(c.wrapper) + ": " + c.tool + " is not installed", 0),
              0u)
        << no_tool.err;
  }
  for (const char* output : {"out.x", "out.int", "out.opt", "out.jed", "out.tst", "out.sim"}) {
    EXPECT_FALSE(workspace.exists(output)) << output;
  }
}

// DRUV's own reading of the two data files finds nothing amiss.
TEST(OpenFlowWorkspace, DataFilesPassTheChecker) {
  Workspace workspace;
  ShellResult check =
      run_shell(workspace, std::string("'") + DRUV_CHECK_BINARY + "' '" + WORKSPACE_DIR + "' 1>&2");
  EXPECT_EQ(check.status, 0) << check.err;
}

}  // namespace
}  // namespace druv_test
