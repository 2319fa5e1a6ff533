// The open flow example: DRUV drives the five wrapper tools of
// examples/open-flow/bin, which stand on yosys, Berkeley ABC, Icarus
// Verilog, nextpnr-ice40 and the icestorm tools, and takes the sample adder
// from source to an iCE40 configuration whose read-back passes the
// testbench.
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

// The programs the wrappers call that PATH lacks, and the iCE40 chip
// database if it is in none of the places jm looks, blank-separated.
std::string missing_tools() {
  std::string missing;
  for (const char* program : {"yosys", "berkeley-abc", "iverilog", "vvp", "nextpnr-ice40",
                              "icepack", "icetime", "icebox_vlog"}) {
    if (!on_path(program, search_path())) missing += std::string(" ") + program;
  }
  bool chipdb = false;
  for (const char* dir :
       {"/usr/share/fpga-icestorm/chipdb", "/usr/local/share/icebox", "/usr/share/icebox"}) {
    chipdb = chipdb || std::filesystem::exists(std::string(dir) + "/chipdb-1k.txt");
  }
  if (!chipdb) missing += " chipdb-1k.txt";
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

// LINE, which may chain commands, with the wrappers first on PATH.
std::string with_wrappers(const std::string& line) {
  return "PATH='" + WRAPPER_DIR + ":" + search_path() + "'; export PATH; " + line;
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

const char DEVICE_VECTOR_HEADER[] =
    "# Test vectors of adder.jed, made by testv: every combination of the inputs\n"
    "# with the outputs the device gives, found by simulating what icebox_vlog\n"
    "# reads back from the configuration.\n"
    "# One vector a line: the input bits, a blank, the output bits, each in\n"
    "# the order of the names below; 1 is high, 0 is low.\n"
    "# inputs:  a[0] a[1] b[0] b[1] cin\n"
    "# outputs: s[0] s[1] cout\n";

// What jm records in the configuration's comment with the workspace's
// pin file: the design, then each port bit with its pin on the iCEstick.
const char ADDER_PIN_RECORD[] =
    "\ntop adder\n"
    "input a[0] 78\ninput a[1] 79\ninput b[0] 80\ninput b[1] 81\ninput cin 87\n"
    "output s[0] 99\noutput s[1] 98\noutput cout 97\n.device 1k\n";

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
      GTEST_SKIP() << "the open flow needs yosys, berkeley-abc, iverilog, nextpnr-ice40, "
                      "fpga-icestorm and fpga-icestorm-chipdb; missing:"
                   << missing
                   << " (apt-get install --no-install-recommends yosys berkeley-abc iverilog"
                      " nextpnr-ice40 fpga-icestorm fpga-icestorm-chipdb)";
    }
  }
};

// The sim log of DESIGN against the adder's testbench passed, and its
// first line names the kind of file that ran.
void expect_pass(const Workspace& workspace, const std::string& design, const std::string& kind) {
  ShellResult run =
      run_shell(workspace, with_wrappers("sim -i " + design + " -o check.sim -b adder_tb.v"));
  EXPECT_EQ(run.status, 0) << design << ": " << run.err;
  std::string log = workspace.read_file("check.sim");
  EXPECT_EQ(log.rfind("sim: " + design + ", " + kind + ", with the testbench adder_tb.v\n", 0), 0u)
      << log;
  EXPECT_NE(log.find("\nPASS: all 32 sums of a + b + cin are right\n"), std::string::npos) << log;
}

// C, O, J, T and S in a row, each answering its input at the marked
// input option and opening the option menu before it runs: J maps the
// adder onto the iCE40 with the workspace's pins, T and S read the device
// back from its configuration.
TEST_F(OpenFlowWithTools, SampleAdderGoesFromSourceToAPassingDevice) {
  Workspace workspace;
  copy_workspace(workspace);
  workspace.environment["PATH"] = WRAPPER_DIR + ":" + search_path();
  std::string script =
      "c\nadder.v\no\nt\nadder\nl\n\n\n\n"
      "o\nadder.int\no\ns\n\n\n\n"
      "j\nadder.opt\no\n\n\n\n"
      "t\nadder.jed\no\n\n\n\n"
      "s\nadder.jed\no\nb\nadder_tb.v\n\n\n\n"
      "e\n";

  SessionResult result = workspace.run(script, InputKind::kFile, 60);

  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(workspace.commands_run(), (std::vector<std::string>{
                                          "lgc -i adder.v  -o adder.int -t adder  -l  ",
                                          "optimize -i adder.int  -o adder.opt -s  ",
                                          "jm -i adder.opt  -o adder.jed",
                                          "testv -i adder.jed  -o adder.tst",
                                          "sim -i adder.jed  -o adder.sim -b adder_tb.v ",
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

  // The configuration: icestorm's text form for the HX1K, with the pins of
  // adder.pcf, and a binary image that icepack reads back to the same text.
  std::string config = workspace.read_file("adder.jed");
  EXPECT_EQ(config.rfind(".comment\n", 0), 0u) << config.substr(0, 400);
  EXPECT_NE(config.find(ADDER_PIN_RECORD), std::string::npos) << config.substr(0, 400);
  EXPECT_NE(config.find("\n.logic_tile "), std::string::npos);
  ASSERT_TRUE(workspace.exists("adder.bin"));
  ShellResult unpacked = run_shell(workspace, "icepack -u adder.bin unpacked.asc");
  EXPECT_EQ(unpacked.status, 0) << unpacked.err;
  EXPECT_TRUE(workspace.read_file("unpacked.asc") == config);
  EXPECT_NE(result.err.find("logic cells (LUTs) and 8 of the 96 I/O pins"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("jm: longest path "), std::string::npos) << result.err;

  // T and S on the device read back.
  EXPECT_EQ(workspace.read_file("adder.tst"), DEVICE_VECTOR_HEADER + adder_vectors());
  std::string log = workspace.read_file("adder.sim");
  EXPECT_EQ(log.rfind("sim: adder.jed, the iCE40 configuration read back by icebox_vlog, "
                      "with the testbench adder_tb.v\n",
                      0),
            0u)
      << log;
  EXPECT_NE(log.find("\nPASS: all 32 sums of a + b + cin are right\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("FAIL"), std::string::npos) << log;
  EXPECT_NE(result.err.find("sim: PASS"), std::string::npos);

  // The steps before the device pass as well, each read as what it is.
  expect_pass(workspace, "adder.opt", "the BLIF netlist written back as Verilog by yosys");
  expect_pass(workspace, "adder.int", "the BLIF netlist written back as Verilog by yosys");
  expect_pass(workspace, "adder.v", "the Verilog source");

  // The compiler's netlist, before optimisation, gives the same sums.
  ShellResult vectors = run_shell(workspace, with_wrappers("testv -i adder.int -o int.tst -b"));
  EXPECT_EQ(vectors.status, 0) << vectors.err;
  EXPECT_EQ(workspace.read_file("int.tst"), adder_vectors());

  // J's other meaning: the equation listing.
  ShellResult listing = run_shell(workspace, with_wrappers("jm -i adder.opt -o adder.eqn -e"));
  EXPECT_EQ(listing.status, 0) << listing.err;
  EXPECT_EQ(workspace.read_file("adder.eqn"), ADDER_EQUATIONS);
}

// Without a pin file nextpnr chooses the pins; jm says so and records
// where they went, and the device read back through those pins adds.
TEST_F(OpenFlowWithTools, DeviceWithPinsChosenByNextpnr) {
  Workspace workspace;
  copy_workspace(workspace);
  ShellResult made =
      run_shell(workspace, with_wrappers("rm adder.pcf && lgc -i adder.v -o adder.int && "
                                         "optimize -i adder.int -o adder.opt && "
                                         "jm -i adder.opt -o adder.jed"));
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_NE(made.err.find("jm: no pin file (adder.pcf is not there): "
                          "nextpnr-ice40 chooses every pin\n"
                          "jm: pins chosen by nextpnr-ice40: a[0] on "),
            std::string::npos)
      << made.err;

  expect_pass(workspace, "adder.jed", "the iCE40 configuration read back by icebox_vlog");
  ShellResult vectors = run_shell(workspace, with_wrappers("testv -i adder.jed -o adder.tst -b"));
  EXPECT_EQ(vectors.status, 0) << vectors.err;
  EXPECT_EQ(workspace.read_file("adder.tst"), adder_vectors());
}

// A wrong adder (the fixture inverts the carry out) taken to the device:
// the simulator's verdict is FAIL, on the source and on the device
// configuration alike, and its status is not 0.
TEST_F(OpenFlowWithTools, SimulatorReportsAFailingTestbench) {
  Workspace workspace;
  copy_workspace(workspace);
  std::ifstream fixture(std::string(DRUV_SOURCE_DIR) + "/tests/e2e/open_flow_wrong_adder.v");
  std::ostringstream design;
  design << fixture.rdbuf();
  workspace.write_file("wrong.v", design.str());
  ShellResult made = run_shell(
      workspace, with_wrappers("lgc -i wrong.v -o wrong.int && optimize -i wrong.int -o wrong.opt"
                               " && jm -i wrong.opt -o wrong.jed -p adder.pcf"));
  ASSERT_EQ(made.status, 0) << made.err;

  for (const char* file : {"wrong.v", "wrong.jed"}) {
    ShellResult run = run_shell(
        workspace, with_wrappers(std::string("sim -i ") + file + " -o wrong.sim -b adder_tb.v"));
    EXPECT_EQ(run.status, 1) << file;
    EXPECT_NE(run.err.find("sim: FAIL: 32 of 32 sums are wrong (simulated " + std::string(file)),
              std::string::npos)
        << run.err;
    EXPECT_NE(workspace.read_file("wrong.sim").find("\nFAIL"), std::string::npos) << file;
  }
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
// and as a sum of products of the on-set when collapsed (-e).
TEST_F(OpenFlowWithTools, EquationsOfAnOffSetCover) {
  Workspace workspace;
  workspace.write_file("nand.blif",
                       ".model nand\n.inputs a b\n.outputs y\n.names a b y\n11 0\n.end\n");
  ShellResult gates = run_shell(workspace, with_wrappers("jm -i nand.blif -o gates.jed -m"));
  ShellResult flat = run_shell(workspace, with_wrappers("jm -i nand.blif -o flat.jed -e"));

  EXPECT_EQ(gates.status, 0) << gates.err;
  EXPECT_EQ(flat.status, 0) << flat.err;
  const std::string orders = "INORDER = a b;\nOUTORDER = y;\n\n";
  EXPECT_NE(workspace.read_file("gates.jed").find(orders + "y = !(a * b);\n"), std::string::npos);
  EXPECT_NE(workspace.read_file("flat.jed").find(orders + "y = !a\n  + !b;\n"), std::string::npos);
}

// The tools' own failures, including ABC's, which ends with status 0 on
// input it cannot read, and input that is not what a tool expects: a pin
// file naming a port the design lacks, a design with more ports than the
// package has pins, a .jed that is no configuration.  Each comes back as
// a message and status 1, with no output.
TEST_F(OpenFlowWithTools, ToolFailuresAreReported) {
  Workspace workspace;
  workspace.write_file("broken.v", "module broken (input a\n");
  workspace.write_file("fake.int", ".model fake\n.inputs a\nthis is no netlist\n");
  workspace.write_file("fake.jed", "y = a * b;\n");
  workspace.write_file("and2.blif",
                       ".model and2\n.inputs a b\n.outputs y\n.names a b y\n11 1\n.end\n");
  workspace.write_file("and2.pcf",
                       "set_io a 78  # J2 pin 1\nset_io b 79  # J2 pin 2\n"
                       "set_io y 99  # LED D1\nset_io carry 96  # LED D4\n");
  std::string wide = ".model wide\n.inputs";
  for (int bit = 0; bit < 100; ++bit) wide += " x" + std::to_string(bit);
  workspace.write_file("wide.blif", wide + "\n.outputs y\n.names x0 x99 y\n11 1\n.end\n");
  struct Case {
    const char* command;
    const char* message;
    const char* output;
  };
  const Case cases[] = {
      {"lgc -i broken.v -o broken.int", "lgc: synthesis of broken.v failed\n", "broken.int"},
      // A name inside yosys's or ABC's script could run a command of theirs.
      {"lgc -i 'adder.v;shell' -o x.int",
       "lgc: use a plain file name (letters, digits, . _ - + /): adder.v;shell\n", "x.int"},
      {"optimize -i broken.v -o 'x;y'",
       "optimize: use a plain file name (letters, digits, . _ - + /): x;y\n", "x;y"},
      {"optimize -i broken.v -o broken.opt", "optimize: broken.v is not a BLIF netlist\n",
       "broken.opt"},
      {"optimize -i fake.int -o fake.opt", "optimize: optimisation of fake.int failed\n",
       "fake.opt"},
      {"jm -i fake.int -o fake.eqn -e", "jm: ABC could not read the netlist fake.int\n",
       "fake.eqn"},
      {"jm -i fake.int -o fake.cfg", "jm: synthesis of fake.int for the iCE40 failed\n",
       "fake.cfg"},
      {"jm -i and2.blif -o and2.jed",
       "jm: the pin file and2.pcf names carry (line 4), which is no port of and2.blif\n",
       "and2.jed"},
      {"jm -i wide.blif -o wide.jed",
       "jm: wide.blif does not fit the iCE40 HX1K: it needs 101 I/O pins, "
       "the TQ144 package has 96\n",
       "wide.jed"},
      {"testv -i broken.v -o broken.tst", "testv: synthesis of broken.v failed\n", "broken.tst"},
      {"testv -i fake.jed -o fake.tst", "testv: fake.jed is not an iCE40 configuration\n",
       "fake.tst"},
      {"sim -i fake.jed -o fake.sim -b fake.int", "sim: fake.jed is not an iCE40 configuration\n",
       "fake.sim"},
  };
  for (const Case& c : cases) {
    ShellResult run = run_shell(workspace, with_wrappers(c.command));
    EXPECT_EQ(run.status, 1) << c.command;
    std::string message = c.message;
    EXPECT_EQ(run.err.substr(run.err.size() - std::min(run.err.size(), message.size())), message)
        << run.err;
    EXPECT_FALSE(workspace.exists(c.output)) << c.output;
  }
  for (const char* image : {"fake.bin", "and2.bin", "wide.bin"}) {
    EXPECT_FALSE(workspace.exists(image)) << image;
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
      {"jm", "-i adder.v -o out.jed", "netlist", "yosys"},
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
  for (const char* output :
       {"out.x", "out.int", "out.opt", "out.jed", "out.bin", "out.tst", "out.sim"}) {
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
