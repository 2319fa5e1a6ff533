// sim's proof (-e) on small designs, each against a copy with one line
// changed: a pin is compared as a pin is, whether it is driven and its
// level where it is; an x is a difference wherever it reaches a pin; a
// cell without a model, or a PLL setting, is never taken on trust; a
// proof that runs out of time says so, naming the provers, and is no FAIL.
// The PLLs' settings are compared in open_flow_e2e_test.cpp.
#include <gtest/gtest.h>

#include <string>

#include "open_flow_support.h"

namespace druv_test {
namespace {

struct Mutant {
  const char* name;     // NAME.v, the top module NAME
  const char* source;   // the source, whose module is NAME
  const char* line;     // a line of it
  const char* changed;  // as the copy has it
  const char* verdict;  // the start of sim's verdict, after "sim: "
  const char* shows;    // what the verdict, or its counterexample, holds
};

// A bus that a read enables, an open-drain pin read back, a table read
// by its address, a bit picked by an index, a module without a body and
// an I/O cell registered, which the proof has no model of.
const Mutant MUTANTS[] = {
    {"bus",
     "module bus (input rd, input cs, input [3:0] data, output [3:0] q);\n"
     "  assign q = rd ? data : 4'bz;\nendmodule\n",
     "rd ? data", "(rd | cs) ? data", "FAIL: broken/bus.v does not behave as bus.v: their outputs",
     "bus.v: q=zzzz; broken/bus.v: q="},
    {"bus", nullptr, "rd ? data", "rd ? ~data", "FAIL: broken/bus.v does not behave as bus.v",
     " (differs)"},
    // Where it drives the pin, the design reads back what it drives;
    // elsewhere, what the outside gives.
    {"wire_and",
     "module wire_and (input clk, input d, inout pin, output reg seen = 1'b0);\n"
     "  reg low = 1'b0;\n  always @(posedge clk) begin low <= d; seen <= pin; end\n"
     "  assign pin = low ? 1'b0 : 1'bz;\nendmodule\n",
     "seen <= pin;", "seen <= low ? 1'b0 : pin;", "PASS: broken/wire_and.v behaves as wire_and.v",
     "(proved by "},
    {"wire_and", nullptr, "seen <= pin;", "seen <= !low;",
     "FAIL: broken/wire_and.v does not behave as wire_and.v", "pin(outside)=0"},
    {"table",
     "module table (input [1:0] a, output [3:0] y);\n  wire [3:0] t [0:3];\n"
     "  assign t[0] = 4'h3, t[1] = 4'h5, t[2] = 4'h9, t[3] = 4'h0;\n"
     "  assign y = t[a];\nendmodule\n",
     "wire [3:0] t [0:3];", "wire [3:0] t [0:2];",
     "FAIL: broken/table.v does not behave as table.v", "a=11 -> table.v: y=0000"},
    {"pick",
     "module pick (input [1:0] a, input [2:0] v, output y);\n"
     "  assign y = a == 2'd3 ? 1'b0 : v[a];\nendmodule\n",
     "a == 2'd3 ? 1'b0 : v[a]", "v[a]", "FAIL: broken/pick.v does not behave as pick.v", "a=11"},
    {"boxed",
     "module boxed (input a, output y);\n  secret s (.a(a), .y(y));\nendmodule\n"
     "(* blackbox *)\nmodule secret (input a, output y);\nendmodule\n",
     ".a(a)", ".a(!a)", "no proof that broken/boxed.v behaves as boxed.v",
     "the proof has no model of the source's secret s; the design's secret s"},
    {"pad",
     "module pad (input clk, input a, output y);\n"
     "  SB_IO #(.PIN_TYPE(6'b0110_01)) pin (.PACKAGE_PIN(y), .OUTPUT_CLK(clk), .D_OUT_0(a));\n"
     "endmodule\n",
     "6'b0110_01", "6'b0101_01", "no proof that broken/pad.v behaves as pad.v",
     "the proof has no model of the design's SB_IO pin (PIN_TYPE 6'b010101)"},
};

TEST_F(OpenFlowWithTools, ProofComparesEveryPinAndEveryX) {
  Workspace workspace;
  ASSERT_EQ(run_shell(workspace, "mkdir broken").status, 0);
  std::string source;
  for (const Mutant& m : MUTANTS) {
    const std::string name = m.name;
    if (m.source != nullptr) source = m.source;
    workspace.write_file(name + ".v", source);
    std::string changed = source;
    ASSERT_NE(changed.find(m.line), std::string::npos) << m.line;
    changed.replace(changed.find(m.line), std::string(m.line).size(), m.changed);
    workspace.write_file("broken/" + name + ".v", changed);

    ShellResult proved = run_shell(workspace, with_wrappers("sim -i broken/" + name + ".v -o " +
                                                            name + ".sim -e " + name + ".v"));
    const std::string verdict = m.verdict;
    EXPECT_EQ(proved.status, verdict.rfind("PASS", 0) == 0 ? 0 : 1) << proved.err;
    const std::string said = line_with(proved.err, "sim: " + verdict);
    EXPECT_FALSE(said.empty()) << m.changed << ": " << proved.err;
    // A counterexample's lines follow its verdict.
    EXPECT_TRUE(contains(proved.err.substr(proved.err.find(said)), m.shows))
        << m.changed << ": " << proved.err;
    if (verdict.rfind("no proof", 0) == 0) {
      EXPECT_FALSE(contains(proved.err, "FAIL")) << proved.err;
    }
  }
}

// A device read back: a port of two bits, one the level of an input pin,
// the other a tristate pin, which the read-back's own net names first.
// Its pins are taken as pins still, and a copy that drives the pin where
// the source floats it differs.
TEST_F(OpenFlowWithTools, ADevicesTristatePinIsAPinThoughItsNetHasTwoNames) {
  Workspace workspace;
  const std::string source =
      "module half (input a, input b, input oe, output [1:0] y);\n"
      "  assign y = {a, oe ? b : 1'bz};\nendmodule\n";
  workspace.write_file("half.v", source);
  std::string other = source;
  other.replace(other.find("oe ? b : 1'bz"), 13, "b");
  workspace.write_file("other.v", other);
  ShellResult proved = run_shell(
      workspace,
      with_wrappers("lgc -i half.v -o half.int && optimize -i half.int -o half.opt && "
                    "jm -i half.opt -o half.jed && sim -i half.jed -o half.sim -e half.v && "
                    "sim -i half.jed -o other.sim -e other.v"));

  EXPECT_EQ(proved.status, 1);
  EXPECT_TRUE(contains(proved.err, "sim: PASS: half.jed behaves as half.v (proved by "))
      << proved.err;
  const std::string differs = line_with(proved.err, " (differs)");
  EXPECT_TRUE(contains(differs, "; half.jed: y=") && contains(differs, "z (differs)"))
      << proved.err;
}

// Pins the source floats, one held at z and two bits nothing drives,
// float in every step: the netlists of C and O are proved to behave as
// the source, and J maps a design whose outputs all float, with no path
// to time.
TEST_F(OpenFlowWithTools, PinsTheSourceFloatsFloatInEveryStep) {
  Workspace workspace;
  workspace.write_file("released.v",
                       "module released (input a, output y, output [1:0] q);\n"
                       "  assign y = 1'bz;\nendmodule\n");
  ShellResult made = run_shell(
      workspace, with_wrappers("lgc -i released.v -o released.int && "
                               "optimize -i released.int -o released.opt && "
                               "jm -i released.opt -o released.jed && "
                               "for step in int opt jed; do "
                               "sim -i released.$step -o $step.sim -e released.v || exit 1; done"));

  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_TRUE(contains(made.err, "jm: no path from an input to an output to time\n")) << made.err;
  for (const char* step : {"int", "opt", "jed"}) {
    EXPECT_TRUE(contains(made.err, std::string("sim: PASS: released.") + step +
                                       " behaves as released.v (proved by "))
        << made.err;
  }
}

// Neither side's provers close the proof of a multiplier against one
// made of shifts and adds within a limit of 3 s: it is no proof, said as
// such with the provers that ran out, and the log holds what each said.
TEST_F(OpenFlowWithTools, ProofThatRunsOutOfTimeIsNoProof) {
  Workspace workspace;
  workspace.write_file("mul.v",
                       "module mul (input [9:0] a, input [9:0] b, output [19:0] p);\n"
                       "  assign p = a * b;\nendmodule\n");
  std::string rows;
  for (int i = 0; i < 10; ++i) {
    rows += std::string(i ? " + " : "") + "(a[" + std::to_string(i) + "] ? {10'd0, b} << " +
            std::to_string(i) + " : 20'd0)";
  }
  workspace.write_file("shifts.v",
                       "module mul (input [9:0] a, input [9:0] b, output [19:0] p);\n"
                       "  assign p = " +
                           rows + ";\nendmodule\n");

  ShellResult proved =
      run_shell(workspace, with_wrappers("sim -i shifts.v -o mul.sim -e mul.v -t 3"));

  EXPECT_EQ(proved.status, 1);
  EXPECT_TRUE(contains(proved.err, "sim: proving shifts.v behaves as mul.v (limit 3 s)\n"))
      << proved.err;
  const std::string verdict =
      line_with(proved.err, "sim: no proof that shifts.v behaves as mul.v: ");
  EXPECT_TRUE(contains(verdict, " ran out of its 3 s (log in mul.sim)")) << proved.err;
  // equiv_simple runs out of its half of the time, then ABC; on a busy
  // machine reading the two sides in may take the first of it.
  EXPECT_TRUE(contains(verdict, "yosys's equiv_simple") || contains(verdict, "Berkeley ABC") ||
              contains(verdict, "yosys, "))
      << proved.err;
  EXPECT_FALSE(contains(proved.err, "FAIL")) << proved.err;
  const std::string log = workspace.read_file("mul.sim");
  EXPECT_TRUE(contains(log, "\nstopped at the time limit") || contains(verdict, "yosys, reading"))
      << log;
  EXPECT_TRUE(contains(log, "\nno proof: ")) << log;
}

}  // namespace
}  // namespace druv_test
