// The open flow's GAL target through DRUV's menus: a table of designs
// (combinational in simple and complex mode, a registered GAL16V8, a
// GAL22V10 with its reset, preset and output enables, a function that fits
// only inverted, an enable and a sum made through feedback, one that does
// not fit at all) taken from source to a fuse
// map by C, O and J with its device option, then T and S with the proof
// and, where the design has one, its testbench.  The fuse map is not taken
// on the flow's word: the tests' own code checks both checksums, jedutil
// decodes it, the tests' converter turns jedutil's equations into Verilog
// and yosys proves that equal to the source; the JEDEC test vectors that
// testv -j writes are checked the same way and run on that Verilog.  A
// broken copy of each source must fail sim's proof.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "jedutil_reading.h"
#include "open_flow_support.h"
#include "own_jedec.h"
#include "pal_dumps.h"
#include "proof.h"
#include "support.h"

namespace druv_test {
namespace {

const std::string FITTER_DESIGNS = std::string(DRUV_SOURCE_DIR) + "/fitter/tests/designs";

struct GalDesign {
  const char* top;     // TOP.v, with TOP.pcf and TOP_tb.v beside it where it has them
  bool sample;         // in the workspace, else in fitter/tests/designs
  const char* device;  // J's option d
  const char* fits;    // what jm says of the fit, or its one line of refusal
  const char* passed;  // what the testbench prints on PASS, or "" without one
  const char* line;    // a line of the source, and as the broken copy has it
  const char* changed;
};

const GalDesign DESIGNS[] = {
    {"decoder", true, "gal16v8", "jm: decoder fits the GAL16V8 in simple mode",
     "PASS: all 128 combinations select as the memory map says", "5'b10001", "5'b10011"},
    {"bus_port", false, "gal16v8", "jm: bus_port fits the GAL16V8 in complex mode", "",
     "~cs_n & ~rd_n", "~cs_n"},
    {"counter16", true, "atf16v8b", "jm: counter16 fits the GAL16V8 in registered mode",
     "PASS: 40 counts and their carries right", "4'd1;", "4'd2;"},
    {"counter22", true, "gal22v10", "jm: counter22 fits the GAL22V10",
     "PASS: 320 cycles counted, floated and reset right", "      count <= 8'd0;",
     "      count <= 8'd1;"},
    {"lfsr22", false, "atf22v10c", "jm: lfsr22 fits the GAL22V10", "", "8'hff", "8'hfe"},
    {"wide_nand", false, "gal16v8", "jm: wide_nand fits the GAL16V8 in simple mode", "", "~&a",
     "~&a[7:0]"},
    // An enable made through another output's feedback; a sum over nodes.
    {"dtack16", false, "gal16v8",
     "jm: the output enable of dtack_n is made through the feedback of ppdtack_n (pin ", "",
     "a[2] & a[1] & rw", "a[2] & rw"},
    {"parity5", false, "gal16v8", "jm: odd is made through nodes on pins ", "", "^a", "^a[3:0]"},
    {"counter20", false, "atf20v8b", "jm: counter20 fits the GAL20V8 in registered mode", "",
     "count + 6'd1", "count + 6'd2"},
    {"parity", false, "gal22v10",
     "jm: odd needs 128 products (128 inverted); the GAL22V10's largest output has 16\n", "", "",
     ""},
};

void PrintTo(const GalDesign& design, std::ostream* out) { *out << design.top; }

class GalTools : public OpenFlowWithTools {
 protected:
  void SetUp() override {
    OpenFlowWithTools::SetUp();
    if (IsSkipped()) return;
    if (!on_path("jedutil", search_path())) {
      GTEST_SKIP() << "the GAL fuse maps are read back by jedutil, which is not installed "
                      "(apt-get install mame-tools)";
    }
    // The wrappers run outside DRUV too, in run_shell.
    ::setenv("DRUV_GALFIT", DRUV_GALFIT_BINARY, 1);
  }
};

class OpenFlowGal : public GalTools, public ::testing::WithParamInterface<GalDesign> {};

std::string replaced(std::string text, const std::string& line, const std::string& changed) {
  std::string::size_type at = text.find(line);
  EXPECT_NE(at, std::string::npos) << line;
  if (at != std::string::npos) text.replace(at, line.size(), changed);
  return text;
}

// The files of DESIGN, as its folder holds them, into WORKSPACE; with a
// PREFIX, its source alone, broken, as PREFIX TOP.v.
void copy_design(const Workspace& workspace, const GalDesign& design, const std::string& prefix) {
  const std::string folder = design.sample ? WORKSPACE_DIR : FITTER_DESIGNS;
  const std::string top = design.top;
  if (!prefix.empty()) {
    workspace.write_file(prefix + top + ".v", replaced(read_text(folder + "/" + top + ".v"),
                                                       design.line, design.changed));
    return;
  }
  for (const std::string& name : {top + ".v", top + ".pcf", top + "_tb.v"}) {
    std::string text = read_text(folder + "/" + name);
    if (!text.empty()) workspace.write_file(name, text);
  }
}

// The script that takes TOP from C to S through the menus: J with the
// device, S with the proof and the testbench where there is one.
std::string menu_script(const GalDesign& design, bool testbench) {
  const std::string top = design.top;
  std::string script = "c\n" + top + ".v\n\n\no\n" + top + ".int\n\n\nj\n" + top + ".opt\no\nd\n" +
                       design.device + "\n\n\n\n";
  if (std::string(design.fits).back() == '\n') return script + "e\n";
  script += "t\n" + top + ".jed\n\n\ns\n" + top + ".jed\no\n" +
            (testbench ? "b\n" + top + "_tb.v\n" : "") + "e\n" + top + ".v\n\n\n\n";
  return script + "e\n";
}

// A testbench that runs the JEDEC test vectors VECTORS on the module TOP
// (ports as NOTES name them, each pin's port bit by its PIN note): inputs
// driven, pin 1 pulsed for C, then every H, L and Z checked.
std::string vector_testbench(const galfit_test::OwnNotes& notes,
                             const std::vector<std::string>& vectors) {
  std::ostringstream v;
  v << "module vectors_tb;\n";
  for (const std::string& port : notes.ports) {
    std::string declared = port.substr(port.find(' ') + 1);
    v << (port.rfind("input", 0) == 0 ? "  reg " : "  wire ") << declared
      << (port.rfind("input", 0) == 0 ? " = 0;\n" : ";\n");
  }
  v << "  integer errors = 0;\n  " << notes.module << " dut (";
  for (std::size_t i = 0; i < notes.port_names.size(); ++i)
    v << (i ? ", " : "") << "." << notes.port_names[i] << "(" << notes.port_names[i] << ")";
  v << ");\n  initial begin\n";
  for (std::size_t k = 0; k < vectors.size(); ++k) {
    const std::string& pins = vectors[k];
    std::string clock, checks;
    for (std::size_t p = 0; p < pins.size(); ++p) {
      auto bit = notes.pin_bits.find(static_cast<int>(p) + 1);
      if (bit == notes.pin_bits.end()) continue;
      const char c = pins[p];
      if (c == '0' || c == '1') v << "    " << bit->second << " = 1'b" << c << ";\n";
      if (c == 'C') clock = bit->second;
      const char* want = c == 'H' ? "1'b1" : c == 'L' ? "1'b0" : c == 'Z' ? "1'bz" : nullptr;
      if (want == nullptr) continue;
      checks += "    if (" + bit->second + " !== " + want + ") begin $display(\"wrong: vector " +
                std::to_string(k + 1) + " pin " + std::to_string(p + 1) + " is %b\", " +
                bit->second + "); errors = errors + 1; end\n";
    }
    v << "    #1;\n";
    if (!clock.empty()) v << "    " << clock << " = 1'b1;\n    #1 " << clock << " = 1'b0;\n";
    v << "    #1;\n" << checks;
  }
  v << "    if (errors == 0) $display(\"PASS\");\n    $finish;\n  end\nendmodule\n";
  return v.str();
}

TEST_P(OpenFlowGal, MenusMakeAFuseMapThatJedutilReadsAsTheSource) {
  const GalDesign& design = GetParam();
  const std::string top = design.top;
  const bool testbench = *design.passed != '\0';
  const bool fits = std::string(design.fits).back() != '\n';
  Workspace workspace;
  for (const char* data : {"$druvopt.txt", "$druvhlp.txt"}) {
    workspace.write_file(data, read_text(WORKSPACE_DIR + "/" + data));
  }
  copy_design(workspace, design, "");
  workspace.environment["PATH"] = WRAPPER_DIR + ":" + search_path();
  workspace.environment["DRUV_GALFIT"] = DRUV_GALFIT_BINARY;

  SessionResult result = workspace.run(menu_script(design, testbench), InputKind::kFile, 90);
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(contains(result.err, design.fits)) << result.err;
  if (!fits) {
    EXPECT_EQ(line_with(result.err, "jm: ") + "\n", design.fits) << result.err;
    EXPECT_FALSE(workspace.exists(top + ".jed"));
    return;
  }
  const std::string part = contains(design.fits, "GAL22V10")  ? "GAL22V10"
                           : contains(design.fits, "GAL20V8") ? "GAL20V8"
                                                              : "GAL16V8";
  EXPECT_TRUE(contains(result.err, "testv: vectors of " + top + ".jed written to " + top + ".tst"))
      << result.err;
  EXPECT_TRUE(contains(result.err, "sim: PASS: " + top + ".jed behaves as " + top +
                                       ".v (the output enables and the outputs where enabled "
                                       "proved by "))
      << result.err;
  if (testbench) {
    EXPECT_TRUE(contains(result.err, "sim: " + std::string(design.passed) + " (simulated " + top +
                                         ".jed, the " + part + " fuse map modelled by galfit"))
        << result.err;
  }
  if (contains(design.fits, "registered mode")) {
    const std::string pin = part == "GAL20V8" ? "pin 13" : "pin 11";
    EXPECT_TRUE(
        contains(result.err, "jm: " + pin + " enables the registered outputs: hold it low"));
    EXPECT_TRUE(contains(line_with(result.err, "sim: PASS: " + top + ".jed behaves"),
                         "; " + pin + " held low, as the registered outputs' enable; log in "))
        << result.err;
  }

  // The map, read by the tests' own code and by jedutil alone.
  galfit_test::Scratch scratch;
  const std::string map_text = workspace.read_file(top + ".jed");
  galfit_test::OwnJedec map = galfit_test::read_own_jedec(map_text);
  EXPECT_EQ(map.written_fuse_sum, map.counted_fuse_sum);
  EXPECT_EQ(map.written_file_sum, map.counted_file_sum);
  EXPECT_EQ(map.fuse_count, part == "GAL16V8" ? 2194 : part == "GAL20V8" ? 2706 : 5892);
  galfit_test::Ran view = galfit_test::run_program(
      {"jedutil", "-view", workspace.file_path(top + ".jed"), part}, scratch.path());
  ASSERT_EQ(view.status, 0) << view.out << view.err;
  const galfit_test::OwnNotes notes = galfit_test::read_own_notes(map.notes);
  scratch.write("jedutil.v", galfit_test::verilog_of_jedutil(view.out, map, notes, part));
  galfit_test::Proof proof = galfit_test::prove_equal(scratch, workspace.file_path(top + ".v"),
                                                      scratch.file("jedutil.v"), top, notes);
  EXPECT_TRUE(proof.passed) << proof.log << scratch.read("jedutil.v") << view.out;

  // The listing of the map, and its JEDEC test vectors.
  ShellResult listed =
      run_shell(workspace, with_wrappers("jm -i " + top + ".jed -o " + top +
                                         ".lst -e && testv -i " + top + ".jed -o vectors.jed -j"));
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_TRUE(contains(workspace.read_file(top + ".lst"), "\n" + part + "\n") ||
              contains(workspace.read_file(top + ".lst"), " " + part + "\n"));
  galfit_test::OwnJedec vectors = galfit_test::read_own_jedec(workspace.read_file("vectors.jed"));
  EXPECT_EQ(vectors.written_fuse_sum, map.counted_fuse_sum);
  EXPECT_EQ(vectors.written_file_sum, vectors.counted_file_sum);
  EXPECT_EQ(vectors.fuses, map.fuses);
  ASSERT_FALSE(vectors.vectors.empty());
  EXPECT_EQ(vectors.vector_count, static_cast<int>(vectors.vectors.size()));
  EXPECT_TRUE(contains(listed.err, "testv: " + std::to_string(vectors.vectors.size()) +
                                       " vectors; outputs toggled "))
      << listed.err;
  for (const std::string& vector : vectors.vectors) {
    ASSERT_EQ(vector.size(), part == "GAL16V8" ? 20u : 24u) << vector;
  }
  scratch.write("vectors_tb.v", vector_testbench(notes, vectors.vectors));
  galfit_test::Ran compiled = galfit_test::run_program(
      {"iverilog", "-o", "vectors.vvp", "vectors_tb.v", "jedutil.v"}, scratch.path());
  ASSERT_EQ(compiled.status, 0) << compiled.err << scratch.read("vectors_tb.v");
  galfit_test::Ran ran = galfit_test::run_program({"vvp", "-n", "vectors.vvp"}, scratch.path());
  EXPECT_TRUE(contains(ran.out, "PASS\n")) << ran.out;

  // The broken copy of the source: sim's proof of the map must fail.
  copy_design(workspace, design, "broken_");
  ShellResult broken = run_shell(
      workspace, with_wrappers("sim -i " + top + ".jed -o broken.sim -e broken_" + top + ".v"));
  EXPECT_EQ(broken.status, 1) << broken.err;
  EXPECT_TRUE(contains(broken.err, "sim: FAIL: " + top + ".jed does not behave as broken_" + top +
                                       ".v: their outputs differ"))
      << broken.err;
  EXPECT_TRUE(contains(broken.err, " (differs)\n")) << broken.err;
}

// A register that the source names twice, a port and the register behind
// it with a start value of its own, fitted as a GAL16V8's registered
// pins: against a copy that starts it elsewhere, the proof finds where
// they part, the map's start values leaving the copy's own as it gives.
TEST_F(OpenFlowWithTools, AGalRegistersOwnStartIsProved) {
  ::setenv("DRUV_GALFIT", DRUV_GALFIT_BINARY, 1);
  Workspace workspace;
  workspace.write_file("counter16.pcf", read_text(WORKSPACE_DIR + "/counter16.pcf"));
  const std::string source =
      "module counter16 (input clk, input en, input clear, output [3:0] count, output carry);\n"
      "  reg [3:0] c = 4'hf;\n"
      "  always @(posedge clk)\n    if (clear) c <= 4'd0;\n    else if (en) c <= c + 4'd1;\n"
      "  assign count = c;\n  assign carry = en & (&c);\nendmodule\n";
  workspace.write_file("counter16.v", source);
  std::string other = source;
  other.replace(other.find("4'hf;"), 5, "4'he;");
  workspace.write_file("other.v", other);
  ShellResult proved = run_shell(
      workspace, with_wrappers("lgc -i counter16.v -o counter16.int && "
                               "optimize -i counter16.int -o counter16.opt && jm -i counter16.opt "
                               "-o counter16.jed -d gal16v8 && sim -i counter16.jed -o same.sim -e "
                               "counter16.v && sim -i counter16.jed -o other.sim -e other.v"));

  EXPECT_EQ(proved.status, 1);
  EXPECT_TRUE(contains(proved.err, "sim: PASS: counter16.jed behaves as counter16.v"))
      << proved.err;
  EXPECT_TRUE(contains(proved.err,
                       "sim: FAIL: counter16.jed does not behave as other.v: their outputs "
                       "differ in cycle 1 (log in other.sim"))
      << proved.err;
  EXPECT_TRUE(contains(line_with(proved.err, " (differs)"), "other.v: carry=0 count=1110;"))
      << proved.err;
}

// The map of a design fitted to pins it names pN, its notes taken out and
// its transmission checksum made anew: a map as another tool writes it,
// whose ports are pN for every pin but power.
std::string map_without_notes(const Workspace& workspace, const std::string& design,
                              const std::string& device, const std::string& pins) {
  galfit_test::Scratch scratch;
  std::string netlist =
      galfit_test::make_netlist(scratch, workspace.file_path(design + ".v"), device);
  workspace.write_file(design + ".pcf", pins);
  galfit_test::Ran fit =
      galfit_test::run_program({DRUV_GALFIT_BINARY, "fit", "-i", netlist, "-o", "map.jed", "-d",
                                device, "-p", workspace.file_path(design + ".pcf")},
                               scratch.path());
  EXPECT_EQ(fit.status, 0) << fit.err;
  std::istringstream in(scratch.read("map.jed"));
  std::string text;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("N ", 0) != 0) text += line + "\n";
  }
  text = text.substr(0, text.find('\x03') + 1);
  unsigned sum = 0;
  for (char c : text) sum += static_cast<unsigned char>(c);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04X", sum & 0xFFFF);
  return text + digits + "\r\n";
}

std::string pin_file(int pins) {
  std::string text;
  for (int pin = 1; pin < pins; ++pin) {
    if (pin != pins / 2)
      text += "set_io p" + std::to_string(pin) + " " + std::to_string(pin) + "\n";
  }
  return text;
}

// Another tool's maps: a registered GAL16V8's pins are outputs, which sim's
// proof pairs with the source's; a GAL22V10's inputs that the array does
// not read are no part of testv's vectors.  A map of the same design that
// jm makes, its ports named as its own source names them and pin 11 held
// low, is proved against the other tool's pin for pin, from power-up; a
// broken copy is not.
TEST_F(GalTools, AMapWithoutNotesIsReadAsItsPins) {
  Workspace workspace;
  workspace.write_file(
      "counter.v",
      "module gal16v8 (p1, p2, p3, p4, p5, p6, p7, p8, p9, p11, p12, p13, p14, p15, p16, p17, "
      "p18, p19);\n"
      "  input p1, p2, p3, p4, p5, p6, p7, p8, p9, p11, p12, p13, p14, p15, p16;\n"
      "  output p17, p18, p19;\n"
      "  reg [1:0] count = 2'b11;\n"
      "  always @(posedge p1) if (p2) count <= count + 2'd1;\n"
      "  assign p19 = p11 ? 1'bz : count[1];\n"
      "  assign p18 = p11 ? 1'bz : count[0];\n"
      "  assign p17 = count == 2'b00 && p3;\nendmodule\n");
  workspace.write_file("counter.jed",
                       map_without_notes(workspace, "counter", "gal16v8", pin_file(20)));
  std::string inputs;
  for (int pin = 1; pin <= 23; ++pin) {
    if (pin != 12 && pin != 23)
      inputs += (inputs.empty() ? "" : ", ") + std::string("p") + std::to_string(pin);
  }
  workspace.write_file("decode.v",
                       "module gal22v10 (" + inputs + ", p23);\n  input " + inputs +
                           ";\n  output p23;\n  assign p23 = (p2 & p3) | (p4 ^ p5);\nendmodule\n");
  workspace.write_file("decode.jed",
                       map_without_notes(workspace, "decode", "gal22v10", pin_file(24)));

  ShellResult proved =
      run_shell(workspace, with_wrappers("sim -i counter.jed -o counter.sim -e counter.v"));
  EXPECT_EQ(proved.status, 0) << proved.err;
  EXPECT_TRUE(contains(proved.err, "sim: PASS: counter.jed behaves as counter.v")) << proved.err;

  const std::string ours =
      "module ours(input clk, input up, input sel, output reg [1:0] count, output zero);\n"
      "  initial count = 2'b11;\n  always @(posedge clk) if (up) count <= count + 2'd1;\n"
      "  assign zero = count == 2'b00 && sel;\nendmodule\n";
  workspace.write_file("ours.v", ours);
  workspace.write_file("broken.v",
                       replaced(replaced(ours, "2'd1", "2'd3"), "module ours", "module broken"));
  const std::string pins =
      "set_io clk 1\nset_io up 2\nset_io sel 3\nset_io count[1] 19\nset_io count[0] 18\n"
      "set_io zero 17\n";
  workspace.write_file("ours.pcf", pins);
  workspace.write_file("broken.pcf", pins);
  ShellResult maps = run_shell(
      workspace, with_wrappers("for d in ours broken; do lgc -i $d.v -o $d.int && jm -i $d.int "
                               "-o $d.jed -d gal16v8 || exit 1; done 2>/dev/null; "
                               "sim -i ours.jed -o ours.sim -e counter.jed && "
                               "sim -i broken.jed -o broken.sim -e counter.jed"));
  EXPECT_EQ(maps.status, 1) << maps.err;
  EXPECT_TRUE(contains(line_with(maps.err, "sim: PASS: ours.jed behaves as counter.jed"),
                       "; pin 11 held low, as the registered outputs' enable; both from "
                       "power-up, every flip-flop cleared; log in ours.sim)"))
      << maps.err;
  EXPECT_TRUE(contains(maps.err,
                       "sim: FAIL: broken.jed does not behave as counter.jed: their "
                       "outputs differ in cycle "))
      << maps.err;
  ShellResult vectors = run_shell(workspace, with_wrappers("testv -i decode.jed -o decode.tst"));
  EXPECT_EQ(vectors.status, 0) << vectors.err;
  EXPECT_TRUE(contains(vectors.err, "testv: 16 vectors; ")) << vectors.err;
}

// A PAL16R4's dump through jm, sim and testv: listed, re-fitted into the
// GAL16V8 that replaces it, proved to behave as it from any register state
// the two share (a dump that does not say which PAL it is read as the one
// the re-fit map replaces); a dump with one fuse changed fails the proof.
TEST_F(GalTools, APalsDumpIsRefittedAndProved) {
  Workspace workspace;
  const galfit_test::PalType& r4 = galfit_test::kPalTypes[1];
  galfit_test::Dump dump = galfit_test::random_dump(r4, 11);
  workspace.write_file("dump.jed",
                       galfit_test::write_own_jedec(dump.fuses, "Device: PAL16R4", 20, 32));
  workspace.write_file("plain.jed", galfit_test::write_own_jedec(dump.fuses, "a dump", 20, 32));
  std::vector<int> changed = dump.fuses;
  changed[static_cast<std::size_t>(dump.probe)] = 1;
  workspace.write_file("changed.jed", galfit_test::write_own_jedec(changed, "a dump", 20, 32));

  ShellResult listed = run_shell(workspace, with_wrappers("jm -i dump.jed -o dump.lst -e"));
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_TRUE(
      contains(workspace.read_file("dump.lst"), "Equations of the fuse map dump.jed: PAL16R4\n"));
  ShellResult refit = run_shell(workspace, with_wrappers("jm -i dump.jed -o new.jed -d gal16v8"));
  EXPECT_EQ(refit.status, 0) << refit.err;
  EXPECT_TRUE(
      contains(refit.err, "jm: the GAL16V8 fuse map that replaces dump.jed written to new.jed\n"))
      << refit.err;
  ShellResult plain =
      run_shell(workspace, with_wrappers("jm -i plain.jed -o plain_new.jed -d pal16r4"));
  EXPECT_EQ(plain.status, 0) << plain.err;
  ShellResult asked = run_shell(workspace, with_wrappers("jm -i plain.jed -o none.jed"));
  EXPECT_EQ(asked.err,
            "jm: plain.jed is a PAL's fuse map: -e lists its equations, -d gal16v8 (gal20v8 for a "
            "PAL20) writes the GAL map that replaces it\n");

  ShellResult proved = run_shell(workspace, with_wrappers("sim -i new.jed -o new.sim -e dump.jed"));
  EXPECT_EQ(proved.status, 0) << proved.err;
  const std::string passed = line_with(proved.err, "sim: PASS: ");
  EXPECT_TRUE(contains(passed,
                       "sim: PASS: new.jed behaves as dump.jed (the output enables and the "
                       "outputs where enabled proved by "))
      << proved.err;
  EXPECT_TRUE(contains(passed,
                       "; from any register state the two share, a bipolar PAL's registers "
                       "powering up undefined; log in new.sim)"))
      << proved.err;
  ShellResult via_note =
      run_shell(workspace, with_wrappers("sim -i plain_new.jed -o plain.sim -e plain.jed"));
  EXPECT_EQ(via_note.status, 0) << via_note.err;
  ShellResult broken =
      run_shell(workspace, with_wrappers("sim -i plain_new.jed -o broken.sim -e changed.jed"));
  EXPECT_EQ(broken.status, 1) << broken.err;
  EXPECT_TRUE(contains(broken.err, "sim: FAIL: plain_new.jed does not behave as changed.jed: "))
      << broken.err;

  ShellResult vectors = run_shell(
      workspace,
      with_wrappers("testv -i dump.jed -o dump.tst && testv -i dump.jed -o vectors.jed -j"));
  EXPECT_EQ(vectors.status, 0) << vectors.err;
  galfit_test::OwnJedec with = galfit_test::read_own_jedec(workspace.read_file("vectors.jed"));
  EXPECT_EQ(with.fuses, dump.fuses);
  EXPECT_FALSE(with.vectors.empty());
  EXPECT_EQ(with.written_file_sum, with.counted_file_sum);
}

// One design fitted into a GAL20V8 and into a GAL22V10 on the same pins,
// pin 14 an input (an output cell's pin on the GAL22V10): the two maps are
// proved alike pin for pin, as one socket takes either; a GAL16V8's map
// fits no socket of theirs.
TEST_F(GalTools, MapsOfOneSocketAreProvedAlikePinForPin) {
  Workspace workspace;
  workspace.write_file("sel.v",
                       "module sel(input a, input b, input c, input oe_n, output y, output z);\n"
                       "  assign y = (a & b) | c;\n  assign z = oe_n ? 1'bz : a ^ c;\nendmodule\n");
  workspace.write_file("sel.pcf",
                       "set_io a 2\nset_io b 3\nset_io c 14\nset_io oe_n 4\nset_io y 15\n"
                       "set_io z 18\n");
  ShellResult run =
      run_shell(workspace,
                with_wrappers("lgc -i sel.v -o sel.int && for d in gal20v8 gal22v10; do jm -i "
                              "sel.int -o $d.jed -d $d || exit 1; done 2>/dev/null && "
                              "sed 's/ 14$/ 5/' sel.pcf >sel16.pcf && jm -i sel.int -o gal16v8.jed "
                              "-d gal16v8 -p sel16.pcf 2>/dev/null && "
                              "sim -i gal20v8.jed -o same.sim -e gal22v10.jed && "
                              "sim -i gal20v8.jed -o other.sim -e gal16v8.jed"));
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(contains(run.err, "sim: PASS: gal20v8.jed behaves as gal22v10.jed")) << run.err;
  EXPECT_TRUE(contains(run.err,
                       "sim: FAIL: gal20v8.jed (GAL20V8, 24 pins) and gal16v8.jed (GAL16V8, 20 "
                       "pins) fit no one socket: a proof pairs their pins\n"))
      << run.err;
}

// A PAL16L8's dump of a latch made of gates, two outputs that read each
// other back (set on pin 2, reset on pin 3): its re-fit is proved with the
// loop cut where the array reads each pin, and a dump with the latch's
// feedback changed is not.
TEST_F(GalTools, APalsLatchOfGatesIsProvedWithItsLoopsCut) {
  Workspace workspace;
  std::vector<int> fuses(2048, 0);  // every product false
  auto product = [&fuses](int row, std::vector<int> literals) {
    for (int c = 0; c < 32; ++c) fuses[static_cast<std::size_t>(row * 32 + c)] = 1;
    for (int c : literals) fuses[static_cast<std::size_t>(row * 32 + c)] = 0;
  };
  // Pin 18 (rows 8 to 15) is low while reset or pin 17 is high; pin 17
  // (rows 16 to 23) low while set or pin 18 is high; both always enabled.
  product(8, {});
  product(9, {4});
  product(10, {10});
  product(16, {});
  product(17, {0});
  product(18, {6});
  workspace.write_file("latch.jed", galfit_test::write_own_jedec(fuses, "PAL16L8", 20, 32));
  fuses[10 * 32 + 10] = 1;
  fuses[10 * 32 + 11] = 0;  // reads pin 17 low instead
  workspace.write_file("changed.jed", galfit_test::write_own_jedec(fuses, "PAL16L8", 20, 32));

  ShellResult run =
      run_shell(workspace, with_wrappers("jm -i latch.jed -o new.jed -d gal16v8 2>/dev/null && "
                                         "sim -i new.jed -o new.sim -e latch.jed && "
                                         "sim -i new.jed -o changed.sim -e changed.jed"));
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(contains(run.err,
                       "sim: in both maps pins 17 and 18 read their own logic back "
                       "through the array: the proof cuts each loop there, the level "
                       "read back taken as any\n"))
      << run.err;
  EXPECT_TRUE(contains(run.err, "sim: PASS: new.jed behaves as latch.jed")) << run.err;
  EXPECT_TRUE(contains(run.err,
                       "sim: FAIL: new.jed does not behave as changed.jed: their "
                       "outputs differ"))
      << run.err;
}

// A galfit that dies of a signal is said by the wrapper that ran it, in
// words, as a fault of galfit's own.
TEST_F(GalTools, ACrashOfGalfitIsSaidInWords) {
  Workspace workspace;
  workspace.write_file("map.jed", read_text(std::string(DRUV_SOURCE_DIR) +
                                            "/fitter/tests/fixtures/registered16.jed"));
  workspace.write_file("crash", "#!/bin/sh\nkill -SEGV $$\n");
  ShellResult made = run_shell(workspace, "chmod +x crash");
  ASSERT_EQ(made.status, 0);
  const std::string said =
      ": galfit, the GAL fitter, stopped on a segmentation fault (status 139), a fault of its own "
      "and not of the input; please report it, with the input\n";
  for (const char* tool : {"jm", "testv", "sim"}) {
    std::string line = std::string("DRUV_GALFIT=./crash ") + tool + " -i map.jed -o out" +
                       (std::string(tool) == "jm"    ? " -e"
                        : std::string(tool) == "sim" ? " -e map.jed"
                                                     : "");
    ShellResult run = run_shell(workspace, with_wrappers(line));
    EXPECT_EQ(run.status, 1) << tool;
    EXPECT_EQ(run.err, tool + said) << tool;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, OpenFlowGal, ::testing::ValuesIn(DESIGNS),
                         [](const ::testing::TestParamInfo<GalDesign>& info) {
                           return std::string(info.param.top);
                         });

}  // namespace
}  // namespace druv_test
