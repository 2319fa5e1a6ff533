// The open flow on designs of the kinds users bring (combinational,
// clocked with an asynchronous reset and an enable, a state machine, two
// files, a parameter and a define, a latch, SystemVerilog, a FIFO whose
// memory becomes block RAM, a ROM read with $readmemh from three files,
// ports numbered upwards and below 0, a PLL of the iCE40, its block RAM
// and I/O cells instantiated by hand, an open-drain pin read back, a
// generate loop), each in tests/e2e/open_flow_designs/ with its
// testbench: through DRUV's menus from source to a device whose read-back
// passes the testbench and is proved to behave as the source, the
// testbench's run kept as a waveform; then a copy with one line changed,
// through the wrappers, fails both, the proof with a counterexample kept
// as a waveform too.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "open_flow_support.h"

namespace druv_test {
namespace {

const std::string DESIGNS_DIR = std::string(DRUV_SOURCE_DIR) + "/tests/e2e/open_flow_designs";

struct Design {
  const char* folder;
  const char* top;                // the top file is TOP.v, its testbench TOP_tb.v
  const char* options;            // option menu answers for C and S, such as "p\nW=8\n"
  const char* flags;              // the same as the wrappers' flags
  const char* passed;             // what the testbench prints on PASS
  const char* said;               // what lgc says of the design, if anything
  const char* mutant_file;        // the file of the one-line change
  const char* line;               // its line as written
  const char* changed;            // and as changed
  bool latch;                     // the device holds a latch: the proof is of the .opt
  const char* also;               // what else the run says, if anything
  bool every_step;                // the netlists are checked both ways too
  const char* differs = nullptr;  // what the broken proof's differing line shows
  bool inout = false;             // an inout port, which test vectors cannot drive
};

const Design DESIGNS[] = {
    {"alu", "alu", "", "", "PASS: all 64 results", "", "alu.v", "2'd2: y = {1'b0, a | b};",
     "2'd2: y = {1'b0, a & b};", false, nullptr, false},
    {"counter", "counter", "", "", "PASS: 40 cycles counted right", "", "counter.v",
     "else if (en) q <= q + 4'd1;", "else q <= q + 4'd1;", false, nullptr, false},
    {"detector", "detector", "", "", "PASS: 200 cycles as expected", "", "detector.v",
     "TWO:   state <= x ? TWO : DONE;", "TWO:   state <= x ? ONE : DONE;", false, nullptr, false},
    {"gray", "gray", "", "", "PASS: 40 Gray codes in a row",
     "lgc: reading bincount.v too, for the module bincount\n"
     "lgc: gate netlist of gray.v (with bincount.v) written to gray.int\n",
     "bincount.v", "else q <= q + 1'b1;", "else q <= q + 2'd2;", false, nullptr, false},
    {"stepper", "stepper", "d\nDOWN\np\nSTEP=3\n", "-d DOWN -p STEP=3", "PASS: 50 steps of -3", "",
     "stepper.v", "else total <= total - STEP;", "else total <= total - STEP - 1;", false, nullptr,
     false},
    {"latch", "hold", "", "", "PASS: 100 changes held right",
     "lgc: hold.v:10: warning: a latch holds q (module hold): some path through its always "
     "block leaves it unassigned\n",
     "hold.v", "if (open) q = d;", "if (open) q = ~d;", true, nullptr, false},
    {"ones", "ones", "", "", "PASS: all 32 counts", "", "ones.v",
     "for (int i = 0; i < 5; i++) count += a[i];", "for (int i = 1; i < 5; i++) count += a[i];",
     false, nullptr, false},
    // yosys failed inside synth_ice40 on this FIFO while the netlists were
    // BLIF, on the names ABC had given its nets.
    {"fifo", "fifo", "", "", "PASS: 35 bytes out in order", "", "fifo.v",
     "assign empty = level == 5'd0;", "assign empty = level == 5'd1;", false,
     ", 1 of the 16 blocks of RAM (4 kbit each)\n", false},
    // The change is to a parameter override, the kind of one-line change
    // that made yosys fail inside synth_ice40 while the netlists were BLIF.
    {"wave", "wave", "", "", "PASS: 68 samples of the table in turn",
     "lgc: reading table_rom.sv too, for the module table_rom\n"
     "lgc: reading phase.v too, for the module phase\n",
     "wave.v", ".WIDTH(D_WIDTH)) rom", ".WIDTH(D_WIDTH - 1)) rom", false, nullptr, false},
    {"lfsr", "lfsr", "", "", "PASS: 255 steps round and a load, bits as numbered", "", "lfsr.v",
     "q[8] ^ q[6] ^ q[5] ^ q[4]", "q[8] ^ q[6] ^ q[5] ^ q[3]", false,
     "\n# inputs:  load seed[0] seed[1] seed[2] seed[3] seed[4] seed[5] seed[6] seed[7]\n"
     "# outputs: q[1] q[2] q[3] q[4] q[5] q[6] q[7] q[8] back[8] back[7] back[6] back[5] back[4] "
     "back[3] back[2] back[1] point[3] point[2] point[1] point[0] point[-1] point[-2] point[-3] "
     "point[-4]\n",
     true},
    {"cells", "stash", "", "", "PASS: the ram's 16 bytes and the lamp",
     "lgc: the iCE40 cells SB_IO, SB_RAM40_4K kept as they are, for jm to place\n", "stash.v",
     ".INIT_0(256'h00ff)", ".INIT_0(256'h00fe)", false,
     ", 1 of the 16 blocks of RAM (4 kbit each)\n", false},
    {"pll", "ticks", "", "", "PASS: 80 edges counted through the PLL",
     "lgc: the iCE40 cells SB_GB, SB_PLL40_CORE kept as they are, for jm to place\n", "ticks.v",
     "else count <= count + 6'd1;", "else count <= count + 6'd2;", false,
     "; the PLL pll taken as a box that passes its input clock through, its settings the same in "
     "both; log in ticks.sim)\n",
     false},
    // The proof once took a pin that floats for one driven low, and a bit
    // nothing drives for any value the other side gives.
    {"i2c", "i2c", "", "", "PASS: 4 bytes on the bus, acknowledged but the third", "", "i2c.v",
     "assign SDA = sda ? 1'bz : 1'b0;", "assign SDA = sda ? 1'bz : 1'bz;", false, nullptr, false,
     " SDA=z", true},
    {"graycode", "graycode", "", "", "PASS: 20 Gray codes in a row", "", "graycode.v",
     "for (i = 0; i < 3;", "for (i = 1; i < 3;", false, nullptr, false, "z (differs)"},
};

// Names the design in test names and messages.
void PrintTo(const Design& design, std::ostream* out) { *out << design.folder; }

class OpenFlowDesign : public OpenFlowWithTools, public ::testing::WithParamInterface<Design> {};

std::string replaced(std::string text, const std::string& line, const std::string& changed) {
  std::string::size_type at = text.find(line);
  EXPECT_NE(at, std::string::npos) << line;
  if (at != std::string::npos) text.replace(at, line.size(), changed);
  return text;
}

// TEXT with its comment lines (the header of a vector file) left out.
std::string without_comments(const std::string& text) {
  std::istringstream lines(text);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("#", 0) != 0) kept += line + "\n";
  }
  return kept;
}

TEST_P(OpenFlowDesign, ReachesAProvedDeviceAndItsMutantFails) {
  const Design& design = GetParam();
  const std::string top = design.top, options = design.options, flags = design.flags;
  const std::string folder = DESIGNS_DIR + "/" + design.folder;
  Workspace workspace;
  copy_folder(workspace, folder);
  for (const char* data : {"$druvopt.txt", "$druvhlp.txt"}) {
    workspace.write_file(data, read_text(WORKSPACE_DIR + "/" + data));
  }
  workspace.environment["PATH"] = WRAPPER_DIR + ":" + search_path();

  // C with the design's options, O, J, T, then S with the testbench and
  // the proof on the device; a latch design is proved on its netlist too.
  std::string script = "c\n" + top + ".v\n" + (options.empty() ? "" : "o\n" + options + "\n") +
                       "\n\no\n" + top + ".int\n\n\nj\n" + top + ".opt\n\n\nt\n" + top +
                       ".jed\n\n\ns\n" + top + ".jed\no\nb\n" + top + "_tb.v\ne\n" + top + ".v\n" +
                       options + "\n\n\n";
  if (design.latch) script += "s\n" + top + ".opt\nn\nproof.sim\no\ne\n" + top + ".v\n\n\n\n";
  SessionResult result = workspace.run(script + "e\n", InputKind::kFile, 90);

  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 0);
  const std::vector<std::string> commands = workspace.commands_run();
  ASSERT_GE(commands.size(), 5u) << result.err;
  std::istringstream flag_words(flags);
  for (std::string flag, value; flag_words >> flag >> value;) {
    EXPECT_TRUE(contains(commands[0], flag + " " + value + " ")) << commands[0];
  }
  EXPECT_TRUE(contains(result.err, "sim: " + std::string(design.passed) + " (simulated " + top +
                                       ".jed, the iCE40 configuration read back by icebox_vlog"))
      << result.err;
  EXPECT_TRUE(contains(result.err, design.said)) << result.err;
  const std::string also = design.also == nullptr ? "" : design.also;
  EXPECT_TRUE(contains(result.err + workspace.read_file(top + ".tst"), also)) << result.err;
  // Each step that may take long says what it does and its limit first.
  // The testbench's run is kept as a waveform: the device read back
  // (inner) inside the design's own ports, as the testbench's dut.
  EXPECT_LT(result.err.find("sim: simulating " + top + ".jed with the testbench " + top +
                            "_tb.v (limit 60 s)\n"),
            result.err.find("(simulated " + top + ".jed"))
      << result.err;
  EXPECT_TRUE(contains(line_with(result.err, "(simulated " + top + ".jed"),
                       "; log in " + top + ".sim, waveform in " + top + ".vcd)"))
      << result.err;
  const std::string waveform = workspace.read_file(top + ".vcd");
  EXPECT_TRUE(contains(waveform, "$scope module dut $end") &&
              contains(waveform, "$scope module inner $end"))
      << waveform.substr(0, 800);
  EXPECT_LT(result.err.find("sim: proving " + top + ".jed behaves as " + top + ".v (limit 60 s)\n"),
            result.err.find("sim: PASS: " + top + ".jed behaves as "))
      << result.err;
  if (!design.inout) {
    EXPECT_LT(result.err.find("testv: simulating " + top + ".jed "),
              result.err.find("testv: vectors of " + top + ".jed written to"))
        << result.err;
  }
  if (design.latch) {
    EXPECT_TRUE(contains(result.err, "jm: the iCE40 has no latches: q kept as a loop"));
    EXPECT_TRUE(contains(result.err,
                         "sim: no proof of hold.jed: the device builds the "
                         "latch q as a loop of logic cells"))
        << result.err;
    EXPECT_TRUE(contains(result.err, "sim: PASS: hold.opt behaves as hold.v (proved by yosys"))
        << result.err;
  } else {
    EXPECT_TRUE(contains(result.err, "sim: PASS: " + top + ".jed behaves as " + top + ".v (proved"))
        << result.err;
  }

  // A clocked design without a pin file: nextpnr chose the clock's pin,
  // and timed the clock (a RAM's clock alone has no path to time).
  if (contains(workspace.read_file(top + ".tst"), "\n# clock:   clk ") &&
      !workspace.exists(top + ".pcf")) {
    EXPECT_TRUE(contains(result.err, "jm: the clock clk is on pin ")) << result.err;
    EXPECT_TRUE(contains(line_with(result.err, "jm: clock clk: Fmax "), "MHz, target 12.00 MHz") ||
                contains(result.err, "jm: clock clk: no path from flip-flop to flip-flop to time"))
        << result.err;
  }

  // The device's vectors are those of the source's netlist, clock cycle by
  // clock cycle from power-up.
  if (design.inout) {
    EXPECT_TRUE(contains(result.err, "testv: " + top + ".jed: has an inout port")) << result.err;
  } else {
    ShellResult vectors =
        run_shell(workspace, with_wrappers("testv -b -i " + top + ".v -o source.tst " + flags));
    ASSERT_EQ(vectors.status, 0) << vectors.err;
    EXPECT_EQ(without_comments(workspace.read_file(top + ".tst")),
              workspace.read_file("source.tst"));
  }

  // The netlists, as the testbench and the proof see them.
  if (design.every_step) {
    for (const std::string& netlist : {top + ".int", top + ".opt"}) {
      ShellResult checked =
          run_shell(workspace, with_wrappers("sim -i " + netlist + " -o step.sim -b " + top +
                                             "_tb.v -e " + top + ".v " + flags));
      EXPECT_EQ(checked.status, 0) << checked.err;
      EXPECT_TRUE(contains(checked.err, "sim: " + std::string(design.passed) + " (simulated " +
                                            netlist + ", the netlist written back"))
          << checked.err;
      EXPECT_TRUE(contains(checked.err, "sim: PASS: " + netlist + " behaves as " + top + ".v"))
          << checked.err;
    }
  }

  // The broken copy, with the design's other files in a folder of its own.
  ASSERT_EQ(run_shell(workspace, "mkdir broken").status, 0);
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string(), text = read_text(entry.path());
    if (name == design.mutant_file) text = replaced(text, design.line, design.changed);
    workspace.write_file("broken/" + name, text);
  }
  const std::string broken = "broken/" + top;
  ShellResult made =
      run_shell(workspace, with_wrappers("lgc -i " + broken + ".v -o " + broken + ".int " + flags +
                                         " && optimize -i " + broken + ".int -o " + broken +
                                         ".opt && jm -i " + broken + ".opt -o " + broken + ".jed"));
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string proved = broken + (design.latch ? ".opt" : ".jed");
  ShellResult checked = run_shell(
      workspace, with_wrappers("sim -i " + broken + ".jed -o broken.sim -b " + top + "_tb.v; " +
                               "sim -i " + proved + " -o proof.sim -e " + top + ".v " + flags));
  EXPECT_EQ(checked.status, 1);
  EXPECT_EQ(line_with(checked.err, "(simulated " + broken + ".jed").rfind("sim: FAIL: ", 0), 0u)
      << checked.err;
  EXPECT_TRUE(contains(checked.err, "sim: FAIL: " + proved + " does not behave as " + top +
                                        ".v: their outputs differ"))
      << checked.err;
  EXPECT_TRUE(contains(checked.err, " (differs)\n")) << checked.err;
  if (design.differs != nullptr) {
    EXPECT_TRUE(contains(line_with(checked.err, " (differs)"), design.differs)) << checked.err;
  }
  // The counterexample as a waveform: the inputs, then each file's pins.
  EXPECT_TRUE(contains(line_with(checked.err, "their outputs differ"),
                       "(log in proof.sim, the counterexample's waveform in "
                       "proof_counterexample.vcd); counterexample:"))
      << checked.err;
  const std::string counterexample = workspace.read_file("proof_counterexample.vcd");
  EXPECT_TRUE(contains(counterexample, "$scope module inputs $end") &&
              contains(counterexample, "$scope module source $end") &&
              contains(counterexample, "$scope module design $end"))
      << counterexample.substr(0, 800);
}

INSTANTIATE_TEST_SUITE_P(Table, OpenFlowDesign, ::testing::ValuesIn(DESIGNS),
                         [](const ::testing::TestParamInfo<Design>& info) {
                           return std::string(info.param.folder);
                         });

}  // namespace
}  // namespace druv_test
