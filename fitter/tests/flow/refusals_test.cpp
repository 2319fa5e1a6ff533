// What no GAL can build, or a pin file asks wrongly, is refused in one
// line that says what and why, and nothing is left where the fuse map
// would have gone.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support.h"

namespace galfit_test {
namespace {

// One row makes one run of the test: source goes through yosys, pins becomes the pin file when it
// is not empty, device picks the part, and line is what must come out. The members point to string
// literals, so a copy of a row stays valid for the whole run.
struct RefusalCase {
  // Must match a module in source, and also be unique in the table and made of letters, digits and
  // underscores, since gtest accepts no other parameter names.
  const char* name;  // the top module, and the test's name
  const char* device;
  const char* pins;    // the pin file's text, or ""
  // May hold more than the top module: the primitive row declares SB_LUT4 as a black box so that
  // yosys keeps the cell instead of failing on an unknown module.
  const char* source;  // Verilog
  // Written without its line end, which the test adds. It is compared in full, so a reworded
  // message in galfit means a change here.
  const char* line;    // the one line galfit writes
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusalCase. Without it a failure would print the raw bytes of the struct, which are only
// pointers.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

// The sizes are chosen to pass a limit. Odd parity of n inputs needs 2^(n-1) products in either
// polarity: 128 for 8 inputs, 16 for 5. The OR of 9 bits needs 9 products, one a bit, but its
// inverse needs a single one, so small_pin adds an asynchronous reset to rule the inverse out. The
// outputs row asks for 9 cells of 8, the inputs row for 17 inputs where 16 fit. Rows about a pin
// file keep the logic small, so that the pins are what is refused.
const RefusalCase kRefusals[] = {
    {"two_clocks", "gal16v8", "",
     "module two_clocks(input c1, input c2, input d, output reg q1, output reg q2);\n"
     "  always @(posedge c1) q1 <= d;\n  always @(posedge c2) q2 <= d;\nendmodule\n",
     "jm: q2 and q1 have two clocks, c2 and c1; a GAL has one, on pin 1"},
    {"latch", "gal16v8", "",
     "module latch(input en, input d, output reg q);\n  always @* if (en) q = d;\nendmodule\n",
     "jm: q is a latch; a GAL has none: clock it with a flip-flop"},
    {"loop", "gal16v8", "",
     "module loop(input s_n, input r_n, output q, output q_n);\n"
     "  assign q = ~(s_n & q_n);\n  assign q_n = ~(r_n & q);\nendmodule\n",
     "jm: the logic of q is a loop through q (a latch made of gates?); a GAL cannot build it"},
    {"reset16", "gal16v8", "",
     "module reset16(input clk, input rst, input d, output reg q);\n"
     "  always @(posedge clk or posedge rst) if (rst) q <= 0; else q <= d;\nendmodule\n",
     "jm: q has an asynchronous reset; the GAL16V8 has none (the GAL22V10 has one for all its "
     "flip-flops)"},
    {"reset20", "gal20v8", "",
     "module reset20(input clk, input rst, input d, output reg q);\n"
     "  always @(posedge clk or posedge rst) if (rst) q <= 0; else q <= d;\nendmodule\n",
     "jm: q has an asynchronous reset; the GAL20V8 has none (the GAL22V10 has one for all its "
     "flip-flops)"},
    {"some_resets", "gal22v10", "",
     "module some_resets(input clk, input rst, input d, output reg a, output reg b);\n"
     "  always @(posedge clk or posedge rst) if (rst) a <= 0; else a <= d;\n"
     "  always @(posedge clk) b <= d;\nendmodule\n",
     "jm: b has no asynchronous reset but a has; the GAL22V10's one reset (AR) clears every "
     "flip-flop"},
    {"falling", "gal16v8", "",
     "module falling(input clk, input d, output reg q);\n  always @(negedge clk) q <= "
     "d;\nendmodule\n",
     "jm: q is clocked on the falling edge; a GAL clocks on the rising edge of pin 1"},
    {"gated", "gal16v8", "",
     "module gated(input clk, input en, input d, output reg q);\n"
     "  wire g = clk & en;\n  always @(posedge g) q <= d;\nendmodule\n",
     "jm: the clock of q is g, which is made by logic, not an input; a GAL's clock is pin 1 "
     "itself"},
    {"clock_data", "gal16v8", "",
     "module clock_data(input clk, input d, output reg q, output y);\n"
     "  always @(posedge clk) q <= d;\n  assign y = clk & d;\nendmodule\n",
     "jm: clk clocks the flip-flops and feeds logic; pin 1 is the clock alone in the GAL16V8's "
     "registered mode"},
    {"memory", "gal22v10", "",
     "module memory(input clk, input we, input [1:0] a, input [3:0] d, output [3:0] q);\n"
     "  reg [3:0] mem [0:3];\n  always @(posedge clk) if (we) mem[a] <= d;\n"
     "  assign q = mem[a];\nendmodule\n",
     "jm: mem is a memory; a GAL holds none: write it as registers"},
    {"primitive", "gal16v8", "",
     "(* blackbox *) module SB_LUT4(input I0, input I1, input I2, input I3, output O);\n"
     "  parameter LUT_INIT = 0;\nendmodule\n"
     "module primitive(input a, input b, output y);\n"
     "  SB_LUT4 #(.LUT_INIT(16'h8)) lut (.I0(a), .I1(b), .I2(1'b0), .I3(1'b0), .O(y));\n"
     "endmodule\n",
     "jm: cell lut is a SB_LUT4, a primitive of another device or a module not in the netlist; a "
     "GAL takes plain logic and flip-flops"},
    {"power_up", "gal16v8", "",
     "module power_up(input clk, input d, output reg q = 1'b0);\n"
     "  always @(posedge clk) q <= d;\nendmodule\n",
     "jm: q starts at 0, but the GAL16V8's registered pin q starts high at power-up: start it at 1 "
     "or give it no initial value"},
    {"set_start", "gal22v10", "",
     "module set_start(input clk, input s, input d, output reg q = 1'b0);\n"
     "  always @(posedge clk or posedge s) if (s) q <= 1'b1; else q <= d;\nendmodule\n",
     "jm: q: its initial value and its asynchronous reset ask for opposite power-up values; a GAL "
     "flip-flop powers up as its reset leaves it"},
    {"parity", "gal16v8", "",
     "module parity(input [7:0] a, output odd);\n  assign odd = ^a;\nendmodule\n",
     "jm: odd needs 128 products (128 inverted); the GAL16V8's outputs have 8 in simple mode"},
    {"parity22", "gal22v10", "",
     "module parity22(input [7:0] a, output odd);\n  assign odd = ^a;\nendmodule\n",
     "jm: odd needs 128 products (128 inverted); the GAL22V10's largest output has 16"},
    // The pin file leaves no output cell free for a node.
    {"small_pin", "gal22v10",
     "set_io q 23\nset_io a[0] 14\nset_io a[1] 15\nset_io a[2] 16\nset_io a[3] 17\n"
     "set_io a[4] 18\nset_io a[5] 19\nset_io a[6] 20\nset_io a[7] 21\nset_io a[8] 22\n",
     "module small_pin(input clk, input rst, input [8:0] a, output reg q);\n"
     "  always @(posedge clk or posedge rst) if (rst) q <= 0; else q <= |a;\nendmodule\n",
     "jm: q needs 9 products (1 inverted, which its asynchronous reset rules out); pin 23 of the "
     "GAL22V10 has 8"},
    // The cells the pin file leaves free cannot be read back in simple
    // mode, so nodes cannot help: the refusal is of the sum itself.
    {"unread_cells", "gal16v8",
     "set_io odd 15\nset_io a[0] 13\nset_io a[1] 14\nset_io a[2] 17\nset_io a[3] 18\n"
     "set_io a[4] 19\n",
     "module unread_cells(input [4:0] a, output odd);\n  assign odd = ^a;\nendmodule\n",
     "jm: odd needs 16 products (16 inverted); pin 15 of the GAL16V8 in simple mode has 8"},
    // Every output cell is taken, so no node can make the enable.
    {"wide_enable", "gal16v8", "",
     "module wide_enable(input a, input b, input [7:0] d, output [7:0] y);\n"
     "  assign y[0] = (a | b) ? d[0] : 1'bz;\n  assign y[7:1] = d[7:1];\nendmodule\n",
     "jm: the output enable of y[0] needs 2 products; a GAL's output enable is one product"},
    {"register_enable", "gal16v8", "",
     "module register_enable(input clk, input en, input d, output q);\n"
     "  reg r;\n  always @(posedge clk) r <= d;\n  assign q = en ? r : 1'bz;\nendmodule\n",
     "jm: q is a registered output that is enabled by en high; the GAL16V8 enables its registered "
     "outputs all at once, by pin 11 low"},
    {"outputs", "gal16v8", "",
     "module outputs(input [8:0] a, output [8:0] y);\n  assign y = ~a;\nendmodule\n",
     "jm: the design needs 9 output cells (its outputs and registers); the GAL16V8 has 8"},
    {"inputs", "gal16v8", "",
     "module inputs(input [16:0] a, output y);\n  assign y = |a;\nendmodule\n",
     "jm: the design reads 17 inputs; the GAL16V8 in simple mode has room for 16 beside the 1 "
     "output "
     "cell it needs"},
    {"clock_pin", "gal16v8", "set_io clk 3\n",
     "module clock_pin(input clk, input d, output reg q);\n  always @(posedge clk) q <= "
     "d;\nendmodule\n",
     "jm: the pin file pins.pcf puts the clock clk on pin 3; the GAL16V8's clock is pin 1"},
    {"ground_pin", "gal16v8", "set_io b 2\nset_io a 10\n",
     "module ground_pin(input a, input b, output y);\n  assign y = a & b;\nendmodule\n",
     "jm: the pin file pins.pcf puts a on pin 10 (line 2), the GAL16V8's ground (GND)"},
    {"power_pin", "gal22v10", "set_io y 24\n",
     "module power_pin(input a, input b, output y);\n  assign y = a & b;\nendmodule\n",
     "jm: the pin file pins.pcf puts y on pin 24 (line 1), the GAL22V10's power (VCC)"},
    {"output_pin", "gal16v8", "set_io y 2\n",
     "module output_pin(input a, input b, output y);\n  assign y = a & b;\nendmodule\n",
     "jm: the pin file pins.pcf puts the output y on pin 2, an input pin of the GAL16V8"},
    {"enable_pin", "gal16v8", "set_io d 11\n",
     "module enable_pin(input clk, input d, output reg q);\n  always @(posedge clk) q <= "
     "d;\nendmodule\n",
     "jm: the pin file pins.pcf puts the input d on pin 11, the registered outputs' enable in "
     "registered mode"},
    {"enable_pin20", "gal20v8", "set_io d 13\n",
     "module enable_pin20(input clk, input d, output reg q);\n  always @(posedge clk) q <= "
     "d;\nendmodule\n",
     "jm: the pin file pins.pcf puts the input d on pin 13, the registered outputs' enable in "
     "registered mode"},
    {"pal_target", "pal16r4", "",
     "module pal_target(input a, input b, output y);\n  assign y = a & b;\nendmodule\n",
     "jm: the PAL16R4 is a bipolar PAL, programmed once: fit the design into the GAL16V8 that "
     "replaces it"},
    {"no_such_port", "gal16v8", "set_io nosuch 3\n",
     "module no_such_port(input a, input b, output y);\n  assign y = a & b;\nendmodule\n",
     "jm: the pin file pins.pcf names nosuch (line 1), which is no port bit of no_such_port"},
    {"shared_pin", "gal16v8", "set_io a 3\nset_io b 3\n",
     "module shared_pin(input a, input b, output y);\n  assign y = a & b;\nendmodule\n",
     "jm: the pin file pins.pcf puts both a and b on pin 3 (line 2)"},
    {"past_the_end", "gal16v8", "set_io a 21\n",
     "module past_the_end(input a, input b, output y);\n  assign y = a & b;\nendmodule\n",
     "jm: the pin file pins.pcf puts a on pin 21 (line 1); the GAL16V8 has pins 1 to 20"},
};

// Empty on purpose: the scratch folder is made in the test body, so the cases share nothing but
// the constant table and can run alone or in any order.
class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// Takes one row through the whole flow: yosys turns the Verilog into a netlist, galfit tries to
// fit it, and the exit status, the message and the files left behind are checked. A design yosys
// cannot read fails in make_netlist, so the Verilog of a new row must be valid even though galfit
// refuses it.
TEST_P(Refusals, SayWhatAndWhyInOneLine) {
  const RefusalCase& c = GetParam();
  Scratch scratch;
  scratch.write("design.v", c.source);
  // yosys's synth maps a memory into flip-flops and multiplexers, which would leave galfit no
  // memory to name in its refusal, so this row asks for Prep. The name is made a std::string first
  // because == on two const char* would compare addresses.
  Synthesis how = std::string(c.name) == "memory" ? Synthesis::Prep : Synthesis::Full;
  std::string netlist = make_netlist(scratch, scratch.file("design.v"), c.name, how);
  // map.jed is a relative name: galfit runs in the scratch folder, the same folder in which the
  // test later looks for the file.
  std::vector<std::string> argv = {galfit_binary(), "fit", "-i",    netlist, "-o",
                                   "map.jed",       "-d",  c.device};
  // An empty text starts with its terminating zero, so such a row gets no -p at all and galfit
  // chooses the pins itself. The name pins.pcf is quoted in the expected lines of the table and
  // has to change together with them.
  if (*c.pins) {
    scratch.write("pins.pcf", c.pins);
    argv.insert(argv.end(), {"-p", "pins.pcf"});
  }
  Ran run = run_program(argv, scratch.path());
  // A refusal exits with 1; status 2 is kept for a wrong command line, and -1 is what Ran holds
  // before a program has run.
  EXPECT_EQ(run.status, 1);
  // Equality rather than a search, so that a second line, a warning or a missing line end also
  // fails the test.
  EXPECT_EQ(run.err, std::string(c.line) + "\n");
  EXPECT_FALSE(scratch.exists("map.jed"));
  // rfind with position 0 matches only at the start of the name: it gives 0 for a name beginning
  // with .galfit and npos for one such as map.galfit. A leftover file of that prefix therefore
  // fails the test and is named in the message.
  for (const std::string& name : scratch.listing()) EXPECT_NE(name.rfind(".galfit", 0), 0u) << name;
}

// Each row of kRefusals becomes a test of its own, so adding a row is enough to add a test.
INSTANTIATE_TEST_SUITE_P(Table, Refusals, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                           // Gives names such as Table/Refusals.SayWhatAndWhyInOneLine/latch.
                           // gtest's default is the row's index, which would shift whenever a row
                           // is inserted.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace galfit_test
