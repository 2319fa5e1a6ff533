// The open flow example: DRUV drives the five wrapper tools of
// examples/open-flow/bin, which stand on yosys, Berkeley ABC, Icarus
// Verilog, nextpnr-ice40 and the icestorm tools, and takes the samples,
// the adder and the clocked blinky, from source to an iCE40 configuration
// whose read-back passes the testbench; the wrappers' refusals and
// failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "open_flow_support.h"

namespace druv_test {
namespace {

// Every combination of a[1] a[0] b[1] b[0] cin, the first the leftmost
// bit, with s[1] s[0] cout of the sum: worked out here, not by a tool.
std::string adder_vectors() {
  std::string vectors;
  for (int n = 0; n < 32; ++n) {
    auto bit = [n](int column) { return (n >> (4 - column)) & 1; };
    int sum = 2 * bit(0) + bit(1) + 2 * bit(2) + bit(3) + bit(4);
    for (int column = 0; column < 5; ++column) vectors += static_cast<char>('0' + bit(column));
    vectors += ' ';
    for (int place : {1, 0, 2}) vectors += static_cast<char>('0' + ((sum >> place) & 1));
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
    "# inputs:  a[1] a[0] b[1] b[0] cin\n"
    "# outputs: s[1] s[0] cout\n";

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

// The clocked sample as the README walks through it: C, O, J with the
// clock on the board's oscillator pin and its Fmax, T a vector a cycle
// from power-up, S by the testbench and by the proof on the device.
TEST_F(OpenFlowWithTools, ClockedSampleGoesFromSourceToAProvedDevice) {
  Workspace workspace;
  copy_workspace(workspace);
  workspace.environment["PATH"] = WRAPPER_DIR + ":" + search_path();
  std::string script =
      "c\nblinky.v\n\n\n"
      "o\nblinky.int\n\n\n"
      "j\nblinky.opt\n\n\n"
      "t\nblinky.jed\n\n\n"
      "s\nblinky.jed\no\nb\nblinky_tb.v\ne\nblinky.v\n\n\n\n"
      "e\n";

  SessionResult result = workspace.run(script, InputKind::kFile, 60);

  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(workspace.commands_run(),
            (std::vector<std::string>{
                "lgc -i blinky.v  -o blinky.int",
                "optimize -i blinky.int  -o blinky.opt",
                "jm -i blinky.opt  -o blinky.jed",
                "testv -i blinky.jed  -o blinky.tst",
                "sim -i blinky.jed  -o blinky.sim -b blinky_tb.v  -e blinky.v ",
            }));
  EXPECT_TRUE(contains(result.err,
                       "optimize: blinky.int optimised (normal script) into "
                       "blinky.opt, its 23 flip-flops kept unchanged"))
      << result.err;
  EXPECT_TRUE(contains(workspace.read_file("blinky.jed"),
                       "\ntop blinky\ninput clk 21\noutput led[0] 99\noutput led[1] 98\n"
                       "output led[2] 97\noutput led[3] 96\noutput led[4] 95\n"
                       "clock clk rising\n.device 1k\n"));
  std::string fmax = line_with(result.err, "jm: clock clk: Fmax ");
  EXPECT_TRUE(contains(fmax, " MHz, target 12.00 MHz")) << result.err;
  EXPECT_FALSE(contains(result.err, "longest path")) << result.err;

  // 64 cycles from power-up: the LEDs stay dark until cycle 2^18.
  std::string vectors = workspace.read_file("blinky.tst"), dark;
  for (int cycle = 0; cycle < 64; ++cycle) dark += "00000\n";
  EXPECT_EQ(vectors.substr(std::min(vectors.size(), vectors.find("# clock:"))),
            "# clock:   clk (rising edge), 64 cycles\n"
            "# inputs:  none but the clock\n"
            "# outputs: led[4] led[3] led[2] led[1] led[0]\n" +
                dark);

  EXPECT_TRUE(contains(result.err,
                       "sim: PASS: the LEDs count the clock's edges, the lowest one "
                       "lit after 2^18 (simulated blinky.jed"))
      << result.err;
  EXPECT_TRUE(contains(result.err, "sim: PASS: blinky.jed behaves as blinky.v (proved by "))
      << result.err;
  std::string log = workspace.read_file("blinky.sim");
  EXPECT_TRUE(contains(log, "sim: proof that blinky.jed behaves as blinky.v, by yosys\n")) << log;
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
// synthesised first.
TEST_F(OpenFlowWithTools, TestVectorsFollowTheNamedColumns) {
  Workspace workspace;
  workspace.write_file("pq.v",
                       "module pq (input p, input q, output y, output z);\n"
                       "  assign y = p & ~q;\n"
                       "  assign z = ~p;\n"
                       "endmodule\n");
  ShellResult made = run_shell(workspace, with_wrappers("testv -i pq.v -o pq.tst"));

  EXPECT_EQ(made.status, 0) << made.err;
  std::string vectors = workspace.read_file("pq.tst");
  EXPECT_TRUE(contains(vectors, "\n# inputs:  p q\n# outputs: y z\n00 01\n01 01\n10 10\n11 00\n"))
      << vectors;
}

// A clocked design: a vector a clock cycle from power-up, the inputs
// before the edge, the outputs after it.  Few input bits run through
// every combination in turn; many are pseudo-random, here a register that
// shows them again after the edge, so each vector checks itself.
TEST_F(OpenFlowWithTools, ClockedVectorsFollowTheClock) {
  Workspace workspace;
  workspace.write_file("toggle.v",
                       "module toggle (input clk, input t, output reg q);\n"
                       "  always @(posedge clk) if (t) q <= ~q;\n"
                       "endmodule\n");
  workspace.write_file("wide.v",
                       "module wide (input [9:0] d, input clk, output reg [9:0] q);\n"
                       "  always @(negedge clk) q <= d;\n"
                       "endmodule\n");
  ShellResult made =
      run_shell(workspace, with_wrappers("testv -i toggle.v -o toggle.tst -n 6 -b && "
                                         "testv -i wide.v -o wide.tst -n 40"));

  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(workspace.read_file("toggle.tst"), "0 0\n1 1\n0 1\n1 0\n0 0\n1 1\n");
  std::string vectors = workspace.read_file("wide.tst");
  EXPECT_TRUE(contains(vectors,
                       "# clock and the outputs are those after it.  The inputs are "
                       "pseudo-random,\n# from $random with the seed 1.\n"))
      << vectors;
  EXPECT_TRUE(contains(vectors,
                       "# clock:   clk (falling edge), 40 cycles\n"
                       "# inputs:  d[9] d[8] d[7] d[6] d[5] d[4] d[3] d[2] d[1] d[0]\n"))
      << vectors;
  std::istringstream lines(vectors);
  int cycles = 0;
  std::vector<std::string> seen;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("#", 0) == 0) continue;
    ++cycles;
    ASSERT_EQ(line.size(), 21u) << line;
    EXPECT_EQ(line.substr(0, 10), line.substr(11)) << line;
    seen.push_back(line);
  }
  EXPECT_EQ(cycles, 40);
  std::sort(seen.begin(), seen.end());
  EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 30);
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
// package has pins, a clock that misses its target, a .jed that is no
// configuration, a parameter the top module lacks, a module no file
// defines, a design whose clock cannot be found.  Each comes back as a
// message and status 1, with no output.
TEST_F(OpenFlowWithTools, ToolFailuresAreReported) {
  Workspace workspace;
  copy_workspace(workspace);
  workspace.write_file("broken.v", "module broken (input a\n");
  workspace.write_file("fake.int", ".model fake\n.inputs a\nthis is no netlist\n");
  workspace.write_file("fake.jed", "y = a * b;\n");
  workspace.write_file("and2.blif",
                       ".model and2\n.inputs a b\n.outputs y\n.names a b y\n11 1\n.end\n");
  // y has no pin here: the message about carry comes alone all the same.
  workspace.write_file("and2.pcf",
                       "set_io a 78  # J2 pin 1\nset_io b 79  # J2 pin 2\n"
                       "set_io carry 96  # LED D4\n");
  std::string wide = ".model wide\n.inputs";
  for (int bit = 0; bit < 100; ++bit) wide += " x" + std::to_string(bit);
  workspace.write_file("wide.blif", wide + "\n.outputs y\n.names x0 x99 y\n11 1\n.end\n");
  // A flip-flop that toggles: a path from it to itself, for an Fmax.
  workspace.write_file("flop.blif",
                       ".model flop\n.inputs c\n.outputs q\n.names q d\n0 1\n"
                       ".latch d q re c 0\n.end\n");
  workspace.write_file("two.blif",
                       ".model two\n.inputs a b d\n.outputs p q\n"
                       ".latch d p re a 0\n.latch d q fe b 0\n.end\n");
  workspace.write_file("inner.blif",
                       ".model inner\n.inputs a b d\n.outputs q\n"
                       ".names a b c\n11 1\n.latch d q re c 0\n.end\n");
  workspace.write_file("uses.v",
                       "module uses (input a, output y);\n  nowhere n (.a(a), .y(y));\n"
                       "  twice t (.a(a));\nendmodule\n");
  workspace.write_file("uses_tb.v", "module nowhere (input a, output y);\nendmodule\n");
  workspace.write_file("twice1.v", "module twice (input a);\nendmodule\n");
  workspace.write_file("twice2.v",
                       "module nowhere (input a, output y);\nendmodule\n"
                       "module twice (input a);\nendmodule\n");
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
      {"jm -i and2.blif -o 'x;y' -e",
       "jm: use a plain file name (letters, digits, . _ - + /): x;y\n", "x;y"},
      {"lgc -i adder.v -o adder.int -p WIDTH=2",
       "lgc: the top module adder has no parameter WIDTH\nlgc: synthesis of adder.v failed\n",
       "adder.int"},
      {"lgc -i adder.v -o adder.int -p WIDTH=two",
       "lgc: a parameter's value is a number, such as 8, -3 or 4'b1010: WIDTH=two\n", "adder.int"},
      {"lgc -i adder.v -o adder.int -d 'A;B'",
       "lgc: a define is NAME or NAME=VALUE, NAME a Verilog identifier: A;B\n", "adder.int"},
      {"rm twice2.v; lgc -i uses.v -o uses.int",
       "lgc: the module nowhere, used in uses, is defined in no .v file beside uses.v "
       "(testbenches, *_tb.v, are not read)\nlgc: synthesis of uses.v failed\n",
       "uses.int"},
      {"echo 'module twice (input a); endmodule' >twice2.v; lgc -i uses.v -o uses.int",
       "lgc: the module twice is defined in more than one file beside uses.v: twice1.v, twice2.v\n",
       "uses.int"},
      {"optimize -i broken.v -o broken.opt", "optimize: broken.v is not a BLIF netlist\n",
       "broken.opt"},
      {"optimize -i fake.int -o fake.opt",
       "optimize: fake.int is not a BLIF netlist: line 3 reads \"this is no netlist\"\n",
       "fake.opt"},
      {"jm -i fake.int -o fake.eqn -e", "jm: ABC could not read the netlist fake.int\n",
       "fake.eqn"},
      {"jm -i flop.blif -o flop.eqn -e",
       "jm: flop.blif has flip-flops or latches; an equation listing shows logic alone: map it "
       "onto the device (without -e or -m)\n",
       "flop.eqn"},
      {"jm -i fake.int -o fake.cfg", "jm: synthesis of fake.int for the iCE40 failed\n",
       "fake.cfg"},
      {"jm -i and2.blif -o and2.jed",
       "jm: the pin file and2.pcf names carry (line 3), which is no port of and2.blif\n",
       "and2.jed"},
      {"jm -i wide.blif -o wide.jed",
       "jm: wide.blif does not fit the iCE40 HX1K: it needs 101 I/O pins, "
       "the TQ144 package has 96\n",
       "wide.jed"},
      {"jm -i flop.blif -o flop.jed -f 2000",
       " MHz, short of the target 2000.00 MHz (-f): lower the target or shorten the logic "
       "between its flip-flops\n",
       "flop.jed"},
      {"jm -i flop.blif -o flop.jed -f 0",
       "jm: the clock frequency is a number of MHz above 0, such as 12 or 33.3: 0\n", "flop.jed"},
      {"testv -i broken.v -o broken.tst", "testv: synthesis of broken.v failed\n", "broken.tst"},
      {"testv -i fake.jed -o fake.tst", "testv: fake.jed is not an iCE40 configuration\n",
       "fake.tst"},
      {"testv -i two.blif -o two.tst",
       "testv: two.blif: has 2 clocks (a, b); test vectors follow one clock\n", "two.tst"},
      {"testv -i inner.blif -o inner.tst",
       "testv: inner.blif: its flip-flops are clocked by c, which is no input of the design; "
       "test vectors need a clock input\n",
       "inner.tst"},
      // A million cycles take several seconds.
      {"testv -i blinky.v -o blinky.tst -n 1000000 -t 1",
       "testv: the simulation of blinky.v timed out after 1 s\n", "blinky.tst"},
      {"sim -i fake.jed -o fake.sim -b fake.int", "sim: fake.jed is not an iCE40 configuration\n",
       "fake.sim"},
      {"sim -i adder.v -o adder.sim",
       "sim: nothing to check: give a testbench with -b or a source to prove adder.v equal to "
       "with -e (options b and e in DRUV's option menu)\n",
       "adder.sim"},
      {"sim -i adder.v -o adder.sim -e adder.v -p WIDTH=2",
       "sim: the top module adder has no parameter WIDTH\nsim: FAIL: the source adder.v could "
       "not be read\n",
       "adder.sim"},
  };
  for (const Case& c : cases) {
    ShellResult run = run_shell(workspace, with_wrappers(c.command));
    EXPECT_EQ(run.status, 1) << c.command;
    std::string message = c.message;
    EXPECT_EQ(run.err.substr(run.err.size() - std::min(run.err.size(), message.size())), message)
        << run.err;
    EXPECT_FALSE(workspace.exists(c.output)) << c.output;
  }
  for (const char* image : {"fake.bin", "and2.bin", "wide.bin", "flop.bin"}) {
    EXPECT_FALSE(workspace.exists(image)) << image;
  }
}

// A testbench that never ends (a free-running clock, no $finish) is
// stopped at the time limit and fails, though it said PASS; its log stays.
// Interrupted, terminated or hung up, a wrapper leaves no scratch folder
// behind and ends by the signal.
TEST_F(OpenFlowWithTools, RunsThatDoNotEndAreStopped) {
  Workspace workspace;
  copy_workspace(workspace);
  workspace.write_file("endless_tb.v",
                       "module endless_tb;\n  reg clk = 0;\n  always #5 clk = ~clk;\n"
                       "  initial #20 $display(\"PASS: started\");\nendmodule\n");
  ShellResult stopped =
      run_shell(workspace, with_wrappers("sim -i adder.v -o endless.sim -b endless_tb.v -t 1"));
  EXPECT_EQ(stopped.status, 1);
  EXPECT_TRUE(contains(stopped.err,
                       "sim: FAIL: timed out after 1 s, the testbench having "
                       "printed \"PASS: started\" (end it with $finish) (simulated "
                       "adder.v, the Verilog source; log in endless.sim)\n"))
      << stopped.err;
  EXPECT_TRUE(contains(workspace.read_file("endless.sim"), "\nPASS: started\n"));

  struct Signal {
    const char* name;
    int number;
  };
  for (const Signal& signal : {Signal{"INT", 2}, Signal{"TERM", 15}, Signal{"HUP", 1}}) {
    // A background job of a shell ignores INT unless it is given back.
    // rmdir fails on a scratch folder left behind.
    ShellResult ended = run_shell(
        workspace,
        with_wrappers(std::string("mkdir scratch && TMPDIR=$PWD/scratch && export TMPDIR && ") +
                      "env --default-signal=INT sim -i adder.v -o endless.sim -b endless_tb.v & " +
                      "n=0; until [ -f scratch/*/run.vvp ] || [ $n -eq 200 ]; do " +
                      "n=$((n + 1)); sleep 0.05; done; sleep 0.2; kill -" + signal.name +
                      " $!; wait $!; echo \"status $?\" >&2; rmdir scratch"));
    EXPECT_EQ(ended.status, 0) << signal.name << ": " << ended.err;
    EXPECT_TRUE(contains(ended.err, "status " + std::to_string(128 + signal.number) + "\n"))
        << signal.name << ": " << ended.err;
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
