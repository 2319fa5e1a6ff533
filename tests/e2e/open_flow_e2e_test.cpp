// The open flow example: DRUV drives the five wrapper tools of
// examples/open-flow/bin, which stand on yosys, Berkeley ABC, Icarus
// Verilog, nextpnr-ice40 and the icestorm tools, and takes the samples,
// the adder and the clocked blinky, from source to an iCE40 configuration
// whose read-back passes the testbench; vectors that reach a design's
// states; the wrappers' refusals and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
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

// A netlist as lgc writes it, in yosys's RTLIL text: the module NAME
// with PORTS ("input a", one bit each, in order) and CELLS, each "TYPE
// PORT=NET ..."; a net that is no port becomes a wire of its own.
std::string rtlil(const std::string& name, const std::vector<std::string>& ports,
                  const std::vector<std::string>& cells) {
  std::string text = "module \\" + name + "\n", body;
  std::vector<std::string> wires;
  for (std::size_t k = 0; k < ports.size(); ++k) {
    std::istringstream words(ports[k]);
    std::string direction, port;
    words >> direction >> port;
    wires.push_back(port);
    text += "  wire " + direction + " " + std::to_string(k + 1) + " \\" + port + "\n";
  }
  for (std::size_t k = 0; k < cells.size(); ++k) {
    std::istringstream words(cells[k]);
    std::string type, connection;
    words >> type;
    body += "  cell " + type + " $cell" + std::to_string(k) + "\n";
    while (words >> connection) {
      std::string port = connection.substr(0, connection.find('=')),
                  net = connection.substr(connection.find('=') + 1);
      if (std::find(wires.begin(), wires.end(), net) == wires.end()) {
        wires.push_back(net);
        text += "  wire \\" + net + "\n";
      }
      body += "    connect \\" + port + " \\" + net + "\n";
    }
    body += "  end\n";
  }
  return text + body + "end\n";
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
// pin file: the design, then each port with its range and each of its
// bits with its pin on the iCEstick.
const char ADDER_PIN_RECORD[] =
    "\ntop adder\n"
    "port input a [1:0]\ninput a[1] 79\ninput a[0] 78\n"
    "port input b [1:0]\ninput b[1] 81\ninput b[0] 80\n"
    "port input cin -\ninput cin 87\n"
    "port output s [1:0]\noutput s[1] 98\noutput s[0] 99\n"
    "port output cout -\noutput cout 97\n.device 1k\n";

const char ADDER_EQUATIONS[] =
    "# Equation listing of adder.opt, made by jm with Berkeley ABC.\n"
    "# Each node is a sum of products: ! is NOT, * is AND, + is OR.\n"
    "# This lists the logic only; it is not a device fuse map.\n"
    "\n"
    "INORDER = a[1] a[0] b[1] b[0] cin;\n"
    "OUTORDER = s[1] s[0] cout;\n"
    "\n"
    "s[0] = !a[0] * !b[0] * cin\n"
    "     + !a[0] * b[0] * !cin\n"
    "     + a[0] * !b[0] * !cin\n"
    "     + a[0] * b[0] * cin;\n"
    "\n"
    "s[1] = !a[1] * b[1] * !b[0] * !cin\n"
    "     + a[1] * !b[1] * !b[0] * !cin\n"
    "     + !a[1] * !b[1] * b[0] * cin\n"
    "     + a[1] * b[1] * b[0] * cin\n"
    "     + !a[1] * !a[0] * b[1] * !cin\n"
    "     + a[1] * !a[0] * !b[1] * !cin\n"
    "     + !a[1] * !a[0] * b[1] * !b[0]\n"
    "     + a[1] * !a[0] * !b[1] * !b[0]\n"
    "     + !a[1] * a[0] * !b[1] * cin\n"
    "     + a[1] * a[0] * b[1] * cin\n"
    "     + !a[1] * a[0] * !b[1] * b[0]\n"
    "     + a[1] * a[0] * b[1] * b[0];\n"
    "\n"
    "cout = b[1] * b[0] * cin\n"
    "     + a[0] * b[1] * cin\n"
    "     + a[0] * b[1] * b[0]\n"
    "     + a[1] * b[1]\n"
    "     + a[1] * b[0] * cin\n"
    "     + a[1] * a[0] * cin\n"
    "     + a[1] * a[0] * b[0];\n";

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
  // Both netlists are yosys's RTLIL, the ports with their ranges.
  for (const char* netlist : {"adder.int", "adder.opt"}) {
    std::string text = workspace.read_file(netlist);
    EXPECT_EQ(text.rfind("# Generated by Yosys", 0), 0u) << netlist;
    for (const char* port : {"\n  wire width 2 input 1 \\a\n", "\n  wire width 2 input 2 \\b\n",
                             "\n  wire input 3 \\cin\n", "\n  wire width 2 output 4 \\s\n",
                             "\n  wire output 5 \\cout\n"}) {
      EXPECT_TRUE(contains(text, port)) << netlist << ": " << port;
    }
    EXPECT_FALSE(contains(text, "DFF")) << netlist;
  }
  EXPECT_TRUE(
      contains(line_with(result.err, "optimize: ABC took the logic from "), " AND nodes in "))
      << result.err;
  EXPECT_NE(workspace.read_file("adder.lst").find("Executing RTLIL backend"), std::string::npos);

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
  expect_pass(workspace, "adder.opt", "the netlist written back as Verilog by yosys");
  expect_pass(workspace, "adder.int", "the netlist written back as Verilog by yosys");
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
  // The record: ports and pins, the clock, and the design's names of the
  // counter's flip-flops where nextpnr put them.
  std::string config = workspace.read_file("blinky.jed");
  EXPECT_TRUE(contains(config,
                       "\ntop blinky\nport input clk -\ninput clk 21\nport output led [4:0]\n"
                       "output led[4] 95\noutput led[3] 96\noutput led[2] 97\noutput led[1] 98\n"
                       "output led[0] 99\nclock clk rising clk\nflop "))
      << config.substr(0, 1200);
  EXPECT_TRUE(contains(config, " count[0]\n")) << config.substr(0, 1200);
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
                          "jm: nextpnr-ice40 chose the pins of 8 port bits:\n"
                          "jm:   a[1] "),
            std::string::npos)
      << made.err;
  // Said in a few short lines, and kept as a pin file that jm reads back
  // to the same pins.
  std::string said = made.err.substr(made.err.find("jm: nextpnr-ice40 chose"));
  said = said.substr(0, said.find("\njm: every pin written to adder_pins.pcf: edit it and give it "
                                  "to jm with -p, or keep it as adder.pcf\n"));
  EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 3) << made.err;
  std::string chosen = workspace.read_file("adder_pins.pcf");
  EXPECT_TRUE(contains(chosen, "\nset_io cout ")) << chosen;
  ShellResult again = run_shell(
      workspace, with_wrappers("mv adder_pins.pcf adder.pcf && jm -i adder.opt -o again.jed"));
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_FALSE(contains(again.err, "chose")) << again.err;
  EXPECT_FALSE(workspace.exists("again_pins.pcf"));
  auto pins_of = [](const std::string& config) {
    return config.substr(config.find("\ntop "), config.find("\n.device") - config.find("\ntop "));
  };
  EXPECT_EQ(pins_of(workspace.read_file("again.jed")), pins_of(workspace.read_file("adder.jed")));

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

// T and S read an iCE40 device back once a configuration: the reading is
// kept beside it and taken while the configuration is unchanged, and one
// made anew under the same name (here the wrong adder's) is read anew.
TEST_F(OpenFlowWithTools, TheDeviceIsReadBackOnceAConfiguration) {
  Workspace workspace;
  copy_workspace(workspace);
  workspace.write_file(
      "wrong.v", read_text(std::string(DRUV_SOURCE_DIR) + "/tests/e2e/open_flow_wrong_adder.v"));
  // icebox_vlog first on PATH, counting its runs.
  ASSERT_EQ(run_shell(workspace, "mkdir counted").status, 0);
  workspace.write_file("counted/icebox_vlog",
                       "#!/bin/sh\necho >>\"$READS\"\nexec \"$REAL\" \"$@\"\n");
  auto counted = [&](const std::string& line) {
    return run_shell(
        workspace,
        with_wrappers("REAL=$(command -v icebox_vlog); READS=" + workspace.file_path("reads") +
                      "; export REAL READS; PATH=" + workspace.file_path("counted") + ":$PATH; " +
                      line));
  };
  auto reads = [&] {
    std::string lines = workspace.read_file("reads");
    return std::count(lines.begin(), lines.end(), '\n');
  };
  ShellResult made = run_shell(
      workspace,
      with_wrappers("chmod +x counted/icebox_vlog && : >reads && "
                    "lgc -i adder.v -o adder.int && optimize -i adder.int -o adder.opt &&"
                    " jm -i adder.opt -o adder.jed && lgc -i wrong.v -o wrong.int && "
                    "optimize -i wrong.int -o wrong.opt && jm -i wrong.opt -o wrong.jed"));
  ASSERT_EQ(made.status, 0) << made.err;

  ShellResult kept = counted(
      "testv -i adder.jed -o first.tst && sim -i adder.jed -o check.sim -b adder_tb.v && "
      "sim -i adder.jed -o proof.sim -e adder.v && testv -i adder.jed -o second.tst");
  EXPECT_EQ(kept.status, 0) << kept.err;
  EXPECT_EQ(reads(), 1) << kept.err;
  EXPECT_EQ(workspace.read_file("first.tst"), DEVICE_VECTOR_HEADER + adder_vectors());
  EXPECT_EQ(workspace.read_file("second.tst"), workspace.read_file("first.tst"));
  EXPECT_TRUE(contains(kept.err, "sim: PASS: all 32 sums")) << kept.err;
  EXPECT_TRUE(contains(kept.err, "sim: PASS: adder.jed behaves as adder.v")) << kept.err;

  ShellResult anew = counted("cp wrong.jed adder.jed && testv -i adder.jed -o third.tst -b");
  EXPECT_EQ(anew.status, 0) << anew.err;
  EXPECT_EQ(reads(), 2) << anew.err;
  std::string wrong = adder_vectors();
  for (std::size_t at = 8; at < wrong.size(); at += 10) wrong[at] = wrong[at] == '0' ? '1' : '0';
  EXPECT_EQ(workspace.read_file("third.tst"), wrong);
}

// jm runs two steps of synth_ice40 itself: the first, which reads the
// iCE40's cells (but not their timing, which no step jm runs uses), and
// the block RAM's (map_ram), so that yosys reads the RAM's map only where
// a memory goes into block RAM.  They are those of the yosys installed.
TEST_F(OpenFlowWithTools, JmsStepsOfSynthIce40AreYosyss) {
  Workspace workspace;
  ShellResult help = run_shell(workspace, "yosys -p 'help synth_ice40' >help.txt");
  ASSERT_EQ(help.status, 0) << help.err;
  std::string text = workspace.read_file("help.txt");
  // The commands of the step LABEL, without what the help says of each.
  auto step = [&](const std::string& label, const std::string& next) {
    std::string::size_type from = text.find("\n    " + label + ":\n");
    std::string::size_type to = text.find("\n    " + next + ":", from + 1);
    std::vector<std::string> commands;
    if (from == std::string::npos || to == std::string::npos) return commands;
    std::istringstream lines(text.substr(from, to - from));
    for (std::string line; std::getline(lines, line);) {
      line = line.substr(std::min(line.find_first_not_of(' '), line.size()));
      line = line.substr(0, line.find("    "));
      if (!line.empty() && line != label + ":") commands.push_back(line);
    }
    return commands;
  };
  std::string script = read_text(EXAMPLE_DIR + "/lib/devices/ice40.sh");
  EXPECT_EQ(step("begin", "flatten"),
            (std::vector<std::string>{"read_verilog -D ICE40_HX -lib -specify +/ice40/cells_sim.v",
                                      "hierarchy -check -top <top>", "proc"}))
      << text;
  EXPECT_TRUE(contains(script,
                       "\nICE40_BEGIN='read_verilog -D ICE40_HX -lib +/ice40/cells_sim.v; "
                       "hierarchy -check -auto-top; proc'\n"));
  std::vector<std::string> map_ram = step("map_ram", "map_ffram");
  ASSERT_EQ(map_ram.size(), 3u) << text;
  EXPECT_EQ(map_ram[0].rfind("memory_libmap -lib +/ice40/brams.txt -lib +/ice40/spram.txt "
                             "-no-auto-huge [",
                             0),
            0u)
      << map_ram[0];
  EXPECT_TRUE(contains(script,
                       "\nICE40_CHOOSE_RAMS='memory_libmap -lib +/ice40/brams.txt -lib "
                       "+/ice40/spram.txt -no-auto-huge'\n"));
  EXPECT_TRUE(contains(script, "\nICE40_MAP_RAMS='" + map_ram[1] + "'\n")) << map_ram[1];
  EXPECT_EQ(map_ram[2], "ice40_braminit");

  // jm's copy of the block RAM's map, its contents' slices written out,
  // maps a RAM of bytes with a clock of each edge and random contents as
  // yosys's own map does.
  std::string bits;
  for (unsigned k = 0, x = 12345; k < 4096; ++k, x = x * 1103515245 + 12345) {
    bits += (x >> 16) & 1 ? '1' : '0';
  }
  std::string cell = "module \\top\n";
  for (const char* port : {"rc", "wc", "re", "we"})
    cell += std::string("  wire input 1 \\") + port + "\n";
  cell +=
      "  wire width 11 input 2 \\ra\n  wire width 11 input 3 \\wa\n  wire width 16 input 4 \\be\n"
      "  wire width 8 input 5 \\wd\n  wire width 8 output 6 \\rd\n  cell $__ICE40_RAM4K_ \\r\n"
      "    parameter \\INIT 4096'" +
      bits +
      "\n    parameter \\OPTION_HAS_BE 1\n    parameter \\PORT_R_WIDTH 8\n"
      "    parameter \\PORT_W_WIDTH 8\n    parameter \\PORT_W_WR_BE_WIDTH 16\n"
      "    parameter \\PORT_R_CLK_POL 0\n    parameter \\PORT_W_CLK_POL 1\n";
  for (const char* connection :
       {"R_CLK \\rc", "R_RD_EN \\re", "R_ADDR \\ra", "R_RD_DATA \\rd", "W_CLK \\wc", "W_WR_EN \\we",
        "W_ADDR \\wa", "W_WR_BE \\be", "W_WR_DATA \\wd"}) {
    cell += std::string("    connect \\PORT_") + connection + "\n";
  }
  workspace.write_file("cell.il", cell + "  end\nend\n");
  ShellResult mapped = run_shell(
      workspace,
      "share=$(dirname \"$(command -v yosys)\")/../share/yosys && awk -f '" + EXAMPLE_DIR +
          "/lib/text/bram_map.awk' \"$share/ice40/brams_map.v\" >ours.v && "
          "yosys -q -p 'techmap -map +/ice40/brams_map.v; write_rtlil theirs.il' cell.il && "
          "yosys -q -p 'techmap -map ours.v; write_rtlil ours.il' cell.il && "
          "grep -e 'cell .SB_RAM' -e 'parameter .INIT_' -e 'MODE' theirs.il >theirs && "
          "grep -e 'cell .SB_RAM' -e 'parameter .INIT_' -e 'MODE' ours.il >ours");
  ASSERT_EQ(mapped.status, 0) << mapped.err;
  EXPECT_NE(workspace.read_file("ours.v").find("INIT[4095]"), std::string::npos);
  EXPECT_EQ(workspace.read_file("ours"), workspace.read_file("theirs"));
  EXPECT_TRUE(contains(workspace.read_file("ours"), "cell \\SB_RAM40_4KNR "));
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
// before the edge, the outputs after it.  Of the ways testv drives the
// inputs it keeps the one that reaches most: for one input, each value
// held for half the run; for many, here a register that shows them again
// after the edge (so each vector checks itself), fresh random values,
// which show the most outputs.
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
  EXPECT_EQ(workspace.read_file("toggle.tst"), "0 0\n0 0\n0 0\n1 1\n1 0\n1 1\n");
  std::string vectors = workspace.read_file("wide.tst");
  EXPECT_TRUE(contains(vectors,
                       "# clock and the outputs are those after it.\n"
                       "# The inputs are pseudo-random, from $random with the seed 1.\n"
                       "# Of the 2 ways testv tried, this one reached the most: outputs toggled\n"
                       "# 10 of 10, flip-flops 10 of 10.\n"))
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

// A gate listed as yosys writes it (-m), and collapsed (-e).
TEST_F(OpenFlowWithTools, EquationsOfAGate) {
  Workspace workspace;
  workspace.write_file("nand.il",
                       rtlil("nand", {"input a", "input b", "output y"}, {"$_NAND_ A=a B=b Y=y"}));
  ShellResult gates = run_shell(workspace, with_wrappers("jm -i nand.il -o gates.jed -m"));
  ShellResult flat = run_shell(workspace, with_wrappers("jm -i nand.il -o flat.jed -e"));

  EXPECT_EQ(gates.status, 0) << gates.err;
  EXPECT_EQ(flat.status, 0) << flat.err;
  const std::string listing = "INORDER = a b;\nOUTORDER = y;\n\ny = !a\n  + !b;\n";
  EXPECT_TRUE(contains(workspace.read_file("gates.jed"), listing))
      << workspace.read_file("gates.jed");
  EXPECT_TRUE(contains(workspace.read_file("flat.jed"), listing))
      << workspace.read_file("flat.jed");
}

// The tools' own failures and input that is not what a tool expects:
// several errors in a source (each with its line), a netlist that yosys
// cannot read, a BLIF netlist of the flow before, a pin file naming a port
// the design lacks, a device jm does not know, a flip-flop the iCE40
// cannot build, a design with more ports than the package has pins, a
// clock that misses its target, a .jed that is no configuration, a
// parameter the top module lacks, a module no file defines, a design
// whose clock cannot be found.  Each comes back as a message and status
// 1, with no output.
TEST_F(OpenFlowWithTools, ToolFailuresAreReported) {
  Workspace workspace;
  copy_workspace(workspace);
  workspace.write_file("broken.v", "module broken (input a\n");
  workspace.write_file("fake.int",
                       "module \\fake\n  wire input 1 \\a\n  this is no netlist\nend\n");
  workspace.write_file("old.int", ".model old\n.inputs a\n.outputs y\n.names a y\n1 1\n.end\n");
  workspace.write_file("fake.jed", "y = a * b;\n");
  workspace.write_file("and2.il",
                       rtlil("and2", {"input a", "input b", "output y"}, {"$_AND_ A=a B=b Y=y"}));
  // y has no pin here: the message about carry comes alone all the same.
  workspace.write_file("and2.pcf",
                       "set_io a 78  # J2 pin 1\nset_io b 79  # J2 pin 2\n"
                       "set_io carry 96  # LED D4\n");
  std::vector<std::string> inputs;
  for (int bit = 0; bit < 100; ++bit) inputs.push_back("input x" + std::to_string(bit));
  inputs.push_back("output y");
  workspace.write_file("wide.il", rtlil("wide", inputs, {"$_AND_ A=x0 B=x99 Y=y"}));
  // A flip-flop that toggles: a path from it to itself, for an Fmax.
  workspace.write_file("flop.il", rtlil("flop", {"input c", "output q"},
                                        {"$_NOT_ A=q Y=d", "$_DFF_P_ C=c D=d Q=q"}));
  workspace.write_file("two.il",
                       rtlil("two", {"input a", "input b", "input d", "output p", "output q"},
                             {"$_DFF_P_ C=a D=d Q=p", "$_DFF_N_ C=b D=d Q=q"}));
  workspace.write_file("inner.il", rtlil("inner", {"input a", "input b", "input d", "output q"},
                                         {"$_AND_ A=a B=b Y=c", "$_DFF_P_ C=c D=d Q=q"}));
  // A flip-flop loaded with d while l is low: a reset of a value that
  // is not constant.
  workspace.write_file("load.il", rtlil("load", {"input c", "input l", "input d", "output q"},
                                        {"$_ALDFF_PN_ C=c L=l AD=d D=d Q=q"}));
  // Several errors in one source: each with its line, the first yosys's.
  workspace.write_file("errors.v",
                       "module errors (input a, input b, output y, output z);\n"
                       "  assign y = a & ;\n  assign z = a | b\n  wire w = ;\nendmodule\n");
  workspace.write_file("uses.v",
                       "module uses (input a, output y);\n  nowhere n (.a(a), .y(y));\n"
                       "  twice t (.a(a));\nendmodule\n");
  workspace.write_file("uses_tb.v", "module nowhere (input a, output y);\nendmodule\n");
  // A loop of logic with no flip-flop in it; a package imported, which
  // yosys cannot read, and one named that no file beside defines.
  workspace.write_file("ring.v",
                       "module ring (input en, output out);\n  wire a, b, c;\n"
                       "  assign a = ~(c & en);\n  assign b = ~a;\n  assign c = ~b;\n"
                       "  assign out = c;\nendmodule\n");
  workspace.write_file("widths.sv", "package widths;\n  localparam int W = 4;\nendpackage\n");
  workspace.write_file("imports.sv",
                       "module imports (input [3:0] a, output [3:0] y);\n  import widths::*;\n"
                       "  assign y = a + W;\nendmodule\n");
  workspace.write_file("nowhere.sv",
                       "module nowhere2 (input [3:0] a, output [3:0] y);\n"
                       "  assign y = a + sizes::W;\nendmodule\n");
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
      // A name is a name, never a command of yosys's or ABC's.
      {"lgc -i 'adder.v;shell' -o x.int", "lgc: cannot read the design adder.v;shell\n", "x.int"},
      {"lgc -i adder.v -o adder.int -p WIDTH=2",
       "lgc: the top module adder has no parameter WIDTH\nlgc: synthesis of adder.v failed\n",
       "adder.int"},
      {"lgc -i adder.v -o adder.int -p WIDTH=two",
       "lgc: a parameter's value is a number, such as 8, -3 or 4'b1010: WIDTH=two\n", "adder.int"},
      {"lgc -i adder.v -o adder.int -d 'A;B'",
       "lgc: a define is NAME or NAME=VALUE, NAME a Verilog identifier: A;B\n", "adder.int"},
      {"rm twice2.v; lgc -i uses.v -o uses.int",
       "lgc: the module nowhere, used in uses, is defined in no .v or .sv file beside uses.v "
       "(testbenches, *_tb.v and *_tb.sv, are not read)\nlgc: synthesis of uses.v failed\n",
       "uses.int"},
      {"echo 'module twice (input a); endmodule' >twice2.v; lgc -i uses.v -o uses.int",
       "lgc: the module twice is defined in more than one file beside uses.v: twice1.v, twice2.v\n",
       "uses.int"},
      {"lgc -i ring.v -o ring.int",
       "lgc: ring.v has a loop of logic without a flip-flop or latch in it, through the nets b, "
       "c, which no device of the flow can build and time: put a flip-flop in it\n",
       "ring.int"},
      {"lgc -i imports.sv -o imports.int",
       "lgc: imports.sv:2: yosys reads no package import (import pkg::*): name what the design "
       "takes from a package as pkg::NAME\nlgc: synthesis of imports.sv failed\n",
       "imports.int"},
      {"lgc -i nowhere.sv -o nowhere.int",
       "lgc: the package sizes, used by nowhere.sv, is defined in no .v or .sv file beside it\n",
       "nowhere.int"},
      {"lgc -i errors.v -o errors.int",
       "lgc: errors.v:2: syntax error, unexpected ';'\n"
       "lgc: errors.v:3: syntax error in continuous assignment\n"
       "lgc: errors.v:4: syntax error\nlgc: synthesis of errors.v failed\n",
       "errors.int"},
      {"optimize -i broken.v -o broken.opt",
       "optimize: broken.v is not a netlist as lgc and optimize write it (yosys's RTLIL text)\n",
       "broken.opt"},
      {"optimize -i old.int -o old.opt",
       "optimize: old.int is a BLIF netlist, which this flow no longer reads: make it again with "
       "lgc, which writes yosys's RTLIL\n",
       "old.opt"},
      {"optimize -i fake.int -o fake.opt",
       "optimize: optimisation of fake.int failed: Parser error in line 3: syntax error\n",
       "fake.opt"},
      {"jm -i fake.int -o fake.eqn -e",
       "jm: yosys could not read the netlist fake.int: Parser error in line 3: syntax error\n",
       "fake.eqn"},
      {"jm -i flop.il -o flop.eqn -e",
       "jm: flop.il has flip-flops or latches; an equation listing shows logic alone: map it "
       "onto the device (without -e or -m)\n",
       "flop.eqn"},
      {"jm -i and2.il -o and2.jed -d gal18v10",
       "jm: unknown device gal18v10 (ice40, gal16v8, gal20v8, gal22v10, atf16v8b, atf20v8b, "
       "atf22v10c, pal16l8, pal16r4, pal16r6, pal16r8, pal20l8, pal20r4, pal20r6, pal20r8)\n",
       "and2.jed"},
      {"jm -i and2.il -o and2.jed",
       "jm: the pin file and2.pcf names carry (line 3), which is no port of and2.il\n", "and2.jed"},
      // A GAL's fuse map is mapped already; a GAL's fit has no clock target.
      {"printf '\\002QF2194*\\003' >map.jed; jm -i map.jed -o map2.jed -d gal16v8",
       "jm: map.jed is a fuse map, not a netlist: -e lists its equations\n", "map2.jed"},
      {"jm -i map.jed -o map.lst -e -d ice40",
       "jm: map.jed is a fuse map; -d ice40 maps a netlist onto the iCE40\n", "map.lst"},
      {"rm and2.pcf; jm -i and2.il -o and2.jed -d gal22v10 -f 12",
       "jm: -f sets the clock to reach on the iCE40; the GAL22V10 has no timing for jm to check\n",
       "and2.jed"},
      {"testv -i fake.jed -o fake.tst -j",
       "testv: -j writes the vectors into a GAL's fuse map, which fake.jed is not\n", "fake.tst"},
      {"jm -i load.il -o load.jed",
       "jm: load.il has flip-flops with an asynchronous load of a value that is not constant (q), "
       "which the iCE40 cannot build\n",
       "load.jed"},
      {"jm -i wide.il -o wide.jed",
       "jm: wide.il does not fit the iCE40 HX1K: it needs 101 I/O pins, "
       "the TQ144 package has 96\n",
       "wide.jed"},
      {"jm -i flop.il -o flop.jed -f 2000",
       " MHz, short of the target 2000.00 MHz (-f): lower the target or shorten the logic "
       "between its flip-flops\n",
       "flop.jed"},
      {"jm -i flop.il -o flop.jed -f 0",
       "jm: the clock frequency is a number of MHz above 0, such as 12 or 33.3: 0\n", "flop.jed"},
      {"testv -i broken.v -o broken.tst", "testv: synthesis of broken.v failed\n", "broken.tst"},
      {"testv -i fake.jed -o fake.tst",
       "testv: fake.jed is neither an iCE40 configuration nor a GAL fuse map\n", "fake.tst"},
      {"testv -i two.il -o two.tst",
       "testv: two.il: has 2 clocks (a, b); test vectors follow one clock\n", "two.tst"},
      {"testv -i inner.il -o inner.tst",
       "testv: inner.il: its flip-flops are clocked by c, which is no input of the design; "
       "test vectors need a clock input\n",
       "inner.tst"},
      // A million cycles take several seconds.
      {"testv -i blinky.v -o blinky.tst -n 1000000 -t 3",
       "testv: the simulation of blinky.v timed out after 3 s\n", "blinky.tst"},
      {"sim -i fake.jed -o fake.sim -b fake.int",
       "sim: fake.jed is neither an iCE40 configuration nor a GAL fuse map\n", "fake.sim"},
      {"sim -i and2.il -o and2.sim",
       "sim: nothing to check: give a testbench with -b or a source to prove and2.il equal to "
       "with -e (options b and e in DRUV's option menu)\n",
       "and2.sim"},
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
  for (const char* image : {"fake.bin", "and2.bin", "wide.bin", "flop.bin", "load.bin"}) {
    EXPECT_FALSE(workspace.exists(image)) << image;
  }
}

// A package in a file of its own, named as pkg::NAME, is read before
// the design and said; so is a module beside it.
TEST_F(OpenFlowWithTools, APackageBesideTheDesignIsRead) {
  Workspace workspace;
  workspace.write_file("widths.sv", "package widths;\n  localparam int W = 4;\nendpackage\n");
  workspace.write_file("inc.v",
                       "module inc (input [3:0] a, output [3:0] y);\n"
                       "  assign y = a + 4'd1;\nendmodule\n");
  workspace.write_file("top.sv",
                       "module top (input [3:0] a, output [3:0] y);\n"
                       "  wire [3:0] b = a + widths::W;\n  inc i (.a(b), .y(y));\n"
                       "endmodule\n");
  ShellResult made = run_shell(workspace, with_wrappers("lgc -i top.sv -o top.int && "
                                                        "testv -i top.int -o top.tst -b"));
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_TRUE(contains(made.err,
                       "lgc: reading widths.sv too, for the package widths\n"
                       "lgc: reading inc.v too, for the module inc\n"
                       "lgc: gate netlist of top.sv (with widths.sv, inc.v) written to top.int\n"))
      << made.err;
  // y = a + 5, the vectors' first and last.
  std::string vectors = workspace.read_file("top.tst");
  EXPECT_EQ(vectors.rfind("0000 0101\n", 0), 0u) << vectors;
  EXPECT_TRUE(contains(vectors, "\n1111 0100\n")) << vectors;
}

// J says in one line what it does and its limit before it starts, and
// keeps yosys's and nextpnr's logs beside its output, named, also when
// the design does not fit; a memory it builds of flip-flops, not block
// RAM, it says why (here a read register with an asynchronous reset and
// a clear of its own).  T says what it simulates and its limit, and
// where its vectors show few outputs changing, how to reach more.
TEST_F(OpenFlowWithTools, StepsSayWhatTheyDoAndJKeepsItsLogs) {
  Workspace workspace;
  workspace.write_file("and2.il",
                       rtlil("and2", {"input a", "input b", "output y"}, {"$_AND_ A=a B=b Y=y"}));
  workspace.write_file("and2.pcf", "set_io a 78\nset_io b 79\nset_io y 99\n");
  std::vector<std::string> inputs;
  for (int bit = 0; bit < 100; ++bit) inputs.push_back("input x" + std::to_string(bit));
  inputs.push_back("output y");
  workspace.write_file("wide.il", rtlil("wide", inputs, {"$_AND_ A=x0 B=x99 Y=y"}));
  workspace.write_file(
      "queue.v",
      "module queue (input clk, input rst_n, input clr, input push, input pop,\n"
      "              input [7:0] din, output reg [7:0] dout, output reg [4:0] level = 0);\n"
      "  reg [7:0] store [0:15];\n  reg [3:0] head = 0, tail = 0;\n"
      "  wire take = pop && level != 5'd0, give = push && level != 5'd16;\n"
      "  always @(posedge clk) begin\n"
      "    if (give) begin store[tail] <= din; tail <= tail + 4'd1; end\n"
      "    if (take) head <= head + 4'd1;\n    level <= level + give - take;\n  end\n"
      "  always @(posedge clk or negedge rst_n)\n"
      "    if (!rst_n) dout <= 0; else if (take) dout <= store[head]; else if (clr) dout <= 0;\n"
      "endmodule\n");
  workspace.write_file(
      "slow.v",
      "module slow (input clk, output top);\n  reg [15:0] n = 0;\n"
      "  always @(posedge clk) n <= n + 16'd1;\n  assign top = n[15];\nendmodule\n");

  ShellResult mapped = run_shell(workspace, with_wrappers("jm -i and2.il -o and2.jed"));
  ASSERT_EQ(mapped.status, 0) << mapped.err;
  EXPECT_EQ(mapped.err.rfind("jm: mapping and2.il onto the iCE40 HX1K with yosys, nextpnr-ice40 "
                             "and icepack (limit 600 s)\n",
                             0),
            0u)
      << mapped.err;
  const std::string logs =
      "jm: yosys's log in and2_yosys.log, nextpnr-ice40's in and2_nextpnr.log\n";
  EXPECT_EQ(mapped.err.substr(mapped.err.size() - std::min(mapped.err.size(), logs.size())), logs)
      << mapped.err;
  EXPECT_TRUE(contains(workspace.read_file("and2_yosys.log"), "SYNTH_ICE40"));
  EXPECT_TRUE(contains(workspace.read_file("and2_nextpnr.log"), "Info: "));

  ShellResult wide = run_shell(workspace, with_wrappers("jm -i wide.il -o wide.jed -t 100"));
  EXPECT_EQ(wide.status, 1);
  EXPECT_TRUE(contains(wide.err,
                       "(limit 100 s)\n"
                       "jm: yosys's log in wide_yosys.log, nextpnr-ice40's in wide_nextpnr.log\n"
                       "jm: wide.il does not fit the iCE40 HX1K: it needs 101 I/O pins, the TQ144 "
                       "package has 96\n"))
      << wide.err;
  EXPECT_TRUE(contains(workspace.read_file("wide_nextpnr.log"), "ERROR: "));
  EXPECT_FALSE(workspace.exists("wide.jed"));

  ShellResult queue = run_shell(
      workspace, with_wrappers("lgc -i queue.v -o queue.int && jm -i queue.int -o queue.jed"));
  ASSERT_EQ(queue.status, 0) << queue.err;
  EXPECT_TRUE(contains(queue.err,
                       "\njm: the memory store is built of flip-flops and logic cells, not block "
                       "RAM: it is read without a clock, and block RAM is read on a clock edge (a "
                       "read register with an asynchronous reset and a clear of its own stays "
                       "apart from the memory)\n"))
      << queue.err;

  ShellResult vectors = run_shell(workspace, with_wrappers("testv -i slow.v -o slow.tst -t 30"));
  ASSERT_EQ(vectors.status, 0) << vectors.err;
  EXPECT_TRUE(contains(vectors.err,
                       "testv: simulating slow.v for 64 clock cycles (limit 30 s)\n"
                       "testv: vectors of slow.v written to slow.tst\n"
                       "testv: 64 vectors; outputs toggled 0 of 1, flip-flops 7 of 16\n"
                       "testv: few of the outputs change in these vectors: more cycles may reach "
                       "more (-n 256), and a testbench (sim -b) drives the design as it is used\n"))
      << vectors.err;
}

// S without -b and -e takes the testbench and the source named like the
// design when they are there, and says so; a testbench named with -b is
// all it runs.
TEST_F(OpenFlowWithTools, SimulatorTakesTheFilesNamedLikeTheDesign) {
  Workspace workspace;
  copy_workspace(workspace);
  ShellResult both = run_shell(workspace, with_wrappers("lgc -i adder.v -o adder.int 2>/dev/null "
                                                        "&& sim -i adder.int -o adder.sim"));
  ASSERT_EQ(both.status, 0) << both.err;
  EXPECT_TRUE(contains(both.err,
                       "sim: taking the testbench adder_tb.v and the source adder.v, named like "
                       "adder.int (-b and -e name others)\n"
                       "sim: simulating adder.int with the testbench adder_tb.v (limit 60 s)\n"
                       "sim: PASS: all 32 sums of a + b + cin are right (simulated adder.int, "))
      << both.err;
  EXPECT_TRUE(contains(both.err, "\nsim: PASS: adder.int behaves as adder.v (")) << both.err;

  ShellResult bench =
      run_shell(workspace, with_wrappers("sim -i adder.int -o bench.sim -b adder_tb.v"));
  ASSERT_EQ(bench.status, 0) << bench.err;
  EXPECT_FALSE(contains(bench.err, "taking")) << bench.err;
  EXPECT_FALSE(contains(workspace.read_file("bench.sim"), "proof")) << bench.err;
}

// A reset of the wrong sense (tested high, on its falling edge) is a
// flip-flop with an asynchronous load: C says so in the design's words.
// A failed assertion of yosys inside synth_ice40 (a stand-in yosys here,
// which fails there and runs the real one elsewhere) is said at J as
// yosys's own fault.
TEST_F(OpenFlowWithTools, WrongResetsAndYosysFaultsAreSaidPlainly) {
  Workspace workspace;
  workspace.write_file("wrong.v",
                       "module wrong (input clk, input rst, output reg [3:0] count);\n"
                       "  always @(posedge clk, negedge rst)\n"
                       "    if (rst) count <= 4'd0;\n    else count <= count + 4'd1;\nendmodule\n");
  workspace.write_file("and2.v",
                       "module and2 (input a, input b, output y);\n"
                       "  assign y = a & b;\nendmodule\n");
  workspace.write_file(
      "fake_yosys",
      "#!/bin/sh\n"
      "for a; do case $a in *.ys) grep -q synth_ice40 \"$a\" && crash=1 ;; esac; done\n"
      "[ -z \"$crash\" ] && exec \"$REAL_YOSYS\" \"$@\"\n"
      "while [ $# -gt 0 ]; do [ \"$1\" = -l ] && log=$2; shift; done\n"
      "echo \"ERROR: Assert \\`count_id(wire->name) == 0' failed in "
      "kernel/rtlil.cc:2347.\" >\"$log\"\nexit 1\n");
  ShellResult made = run_shell(
      workspace, with_wrappers("mkdir fake && mv fake_yosys fake/yosys && chmod +x fake/yosys && "
                               "lgc -i wrong.v -o wrong.int && "
                               "lgc -i and2.v -o and2.int && REAL_YOSYS=$(command -v yosys) "
                               "PATH=$PWD/fake:$PATH jm -i and2.int -o and2.jed"));

  EXPECT_EQ(made.status, 1);
  EXPECT_TRUE(
      contains(made.err,
               "lgc: wrong.v:2: warning: rst resets count on its falling edge but is tested "
               "high: a flip-flop with an asynchronous load, which the iCE40 cannot build\n"))
      << made.err;
  EXPECT_TRUE(contains(made.err,
                       "\njm: yosys failed inside synth_ice40 (an internal error of yosys: Assert "
                       "`count_id(wire->name) == 0' failed in kernel/rtlil.cc:2347.)\n"))
      << made.err;
  EXPECT_FALSE(workspace.exists("and2.jed"));
}

// A PLL is proved as a box, its settings compared: the design table's
// PLL user against copies whose feedback divider is another, whose
// feedback delay is set, and that bypass the PLL.  Without a pin file
// nextpnr may put a port bit on the pad the PLL's clock comes in through,
// which icebox_vlog does not read back: J says so.
TEST_F(OpenFlowWithTools, APllsSettingsAreComparedAndItsPadIsSaid) {
  Workspace workspace;
  const std::string source =
      read_text(std::string(DRUV_SOURCE_DIR) + "/tests/e2e/open_flow_designs/pll/ticks.v");
  workspace.write_file("ticks.v", source);
  ASSERT_EQ(run_shell(workspace, "mkdir other").status, 0);
  struct Setting {
    const char* line;
    const char* changed;
    const char* differs;
  };
  for (const Setting& s :
       {Setting{".DIVF(7'b0111111)", ".DIVF(7'b0011111)",
                "DIVF 63 in the source, 31 in the design"},
        Setting{".FILTER_RANGE(3'b001)", ".FILTER_RANGE(3'b001), .FDA_FEEDBACK(4'b0011)",
                "FDA_FEEDBACK 0 in the source, 3 in the design"},
        Setting{".BYPASS(1'b0)", ".BYPASS(1'b1)", "BYPASS 0 in the source, 1 in the design"}}) {
    std::string other = source;
    ASSERT_NE(other.find(s.line), std::string::npos) << s.line;
    other.replace(other.find(s.line), std::string(s.line).size(), s.changed);
    workspace.write_file("other/ticks.v", other);
    ShellResult proved =
        run_shell(workspace, with_wrappers("sim -i other/ticks.v -o ticks.sim -e ticks.v"));
    EXPECT_EQ(proved.status, 1);
    EXPECT_TRUE(contains(proved.err,
                         "sim: FAIL: other/ticks.v does not behave as ticks.v: their "
                         "PLLs differ: " +
                             std::string(s.differs) + " (log in ticks.sim)\n"))
        << proved.err;
  }

  ShellResult mapped = run_shell(workspace, with_wrappers("lgc -i ticks.v -o ticks.int && "
                                                          "jm -i ticks.int -o ticks.jed"));
  ASSERT_EQ(mapped.status, 0) << mapped.err;
  std::string pad = line_with(mapped.err, ", whose pad the PLL's clock comes through");
  if (!pad.empty()) {
    EXPECT_TRUE(contains(pad,
                         "is on pin 49, whose pad the PLL's clock comes through: the part "
                         "drives it, but icebox_vlog cannot read it back"))
        << mapped.err;
  }
}

// The counter of the design table, with an active-low reset and an
// enable: of the ways testv drives it, holding each combination of rst_n
// and en for 16 cycles counts it all the way round, and testv says what
// its vectors reached.
TEST_F(OpenFlowWithTools, VectorsReachTheCountersStates) {
  Workspace workspace;
  workspace.write_file("counter.v", read_text(std::string(DRUV_SOURCE_DIR) +
                                              "/tests/e2e/open_flow_designs/counter/counter.v"));
  ShellResult made = run_shell(workspace, with_wrappers("testv -i counter.v -o counter.tst"));

  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_TRUE(contains(made.err,
                       "testv: vectors of counter.v written to counter.tst\n"
                       "testv: 64 vectors; outputs toggled 4 of 4, flip-flops 4 of 4\n"))
      << made.err;
  std::string vectors = workspace.read_file("counter.tst");
  EXPECT_TRUE(contains(vectors, "\n# The inputs hold each combination for 16 cycles in turn.\n"))
      << vectors;
  EXPECT_TRUE(contains(vectors, "\n11 1110\n11 1111\n11 0000\n")) << vectors;
}

// A testbench that never ends (a free-running clock, no $finish) is
// stopped at the time limit and fails, though it said PASS; its log stays.
// Interrupted, terminated or hung up, a wrapper leaves no scratch folder
// behind and ends by the signal.
TEST_F(OpenFlowWithTools, RunsThatDoNotEndAreStopped) {
  Workspace workspace;
  copy_workspace(workspace);
  // It runs for ever, and changes nothing a waveform would hold: its
  // waveform stays small, however far the simulation gets in 3 s.
  workspace.write_file("endless_tb.v",
                       "module endless_tb;\n  reg idle = 0;\n  always #5 idle = 0;\n"
                       "  initial #20 $display(\"PASS: started\");\nendmodule\n");
  ShellResult stopped =
      run_shell(workspace, with_wrappers("sim -i adder.v -o endless.sim -b endless_tb.v -t 3"));
  EXPECT_EQ(stopped.status, 1);
  EXPECT_TRUE(contains(stopped.err,
                       "sim: FAIL: timed out after 3 s, the testbench having "
                       "printed \"PASS: started\" (end it with $finish) (simulated "
                       "adder.v, the Verilog source; log in endless.sim, waveform in "
                       "endless.vcd)\n"))
      << stopped.err;
  EXPECT_TRUE(contains(workspace.read_file("endless.sim"), "\nPASS: started\n"));

  struct Signal {
    const char* name;
    int number;
  };
  for (const Signal& signal : {Signal{"INT", 2}, Signal{"TERM", 15}, Signal{"HUP", 1}}) {
    // A background job of a shell ignores INT unless it is given back.
    // The signal comes once the testbench runs: its waveform is there.
    // rmdir fails on a scratch folder left behind.
    ShellResult ended = run_shell(
        workspace,
        with_wrappers(std::string("mkdir scratch && TMPDIR=$PWD/scratch && export TMPDIR && ") +
                      "env --default-signal=INT sim -i adder.v -o endless.sim -b endless_tb.v & " +
                      "until [ -f scratch/*/run.vcd ] || ! kill -0 $! 2>/dev/null; do " +
                      "sleep 0.05; done; kill -" + signal.name +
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
      {"optimize", "-i adder.v -o out.opt", "netlist", "yosys"},
      {"jm", "-i adder.v -o out.jed", "netlist", "yosys"},
      {"testv", "-i adder.v -o out.tst", "design", "yosys"},
      {"sim", "-i adder.v -o out.sim -b adder_tb.v", "design", "iverilog"},
  };
  Workspace workspace;
  copy_workspace(workspace);
  // A machine with the system's own programs and none of the flow's.
  ASSERT_EQ(run_shell(workspace,
                      "mkdir system && for p in sh awk sed grep tr wc date timeout mktemp cat rm "
                      "mv cp chmod readlink head tail sort touch fold; do "
                      "ln -s \"$(command -v $p)\" system/ || exit 1; done")
                .status,
            0);
  for (const Case& c : cases) {
    std::string wrapper = "'" + WRAPPER_DIR + "/" + c.wrapper + "'";

    ShellResult bare = run_shell(workspace, wrapper);
    EXPECT_EQ(bare.status, 2) << c.wrapper;
    EXPECT_EQ(bare.err.rfind(std::string("usage: ") + c.wrapper + " -i ", 0), 0u) << bare.err;

    // -h and --help: the usage and what each option does, on standard
    // output; -h after other options too.
    for (const char* asked : {" -h", " --help", " -i nosuch.v -h"}) {
      ShellResult help = run_shell(workspace, wrapper + asked + " 2>&1 1>help.txt");
      EXPECT_EQ(help.status, 0) << c.wrapper << asked << ": " << help.err;
      EXPECT_EQ(help.err, "") << c.wrapper << asked;
      std::string text = workspace.read_file("help.txt");
      EXPECT_EQ(text.rfind(std::string("usage: ") + c.wrapper + " -i ", 0), 0u) << text;
      EXPECT_TRUE(contains(text, "\n  -o ")) << text;
    }

    ShellResult no_input = run_shell(workspace, wrapper + " -i nosuch.v -o out.x");
    EXPECT_EQ(no_input.status, 1) << c.wrapper;
    EXPECT_EQ(no_input.err,
              std::string(c.wrapper) + ": cannot read the " + c.input + " nosuch.v\n");

    ShellResult no_tool = run_shell(workspace, "PATH=$PWD/system " + wrapper + " " + c.arguments);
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
