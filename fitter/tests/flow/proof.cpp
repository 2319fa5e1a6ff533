#include "proof.h"

#include <map>

namespace galfit_test {

namespace {

// A tristate buffer seen as its enable alone, or as its value where
// enabled: two proofs that together compare a pin's three states.  Every
// output bit is a pad first (read_side): a plain driver (galfit_drive,
// always enabled) or a tristate buffer, one never enabled where the bit
// floats for good or nothing drives it.  A buffer's net goes by its port's
// name, not by another wire's (a pin read back), so that iopadmap sees
// the buffer on the port.
constexpr const char* kEnableMap = R"(
(* techmap_celltype = "\\galfit_drive" *)
module drive_as_enable (input A, output Y);
  assign Y = 1'b1;
endmodule
(* techmap_celltype = "$_TBUF_" *)
module tbuf_as_enable (input A, input E, output Y);
  assign Y = E;
endmodule
(* techmap_celltype = "$tribuf" *)
module tribuf_as_enable (A, EN, Y);
  parameter WIDTH = 1;
  input [WIDTH-1:0] A;
  input EN;
  output [WIDTH-1:0] Y;
  assign Y = {WIDTH{EN}};
endmodule
)";

constexpr const char* kValueMap = R"(
(* techmap_celltype = "\\galfit_drive" *)
module drive_as_value (input A, output Y);
  assign Y = A;
endmodule
(* techmap_celltype = "$_TBUF_" *)
module tbuf_as_value (input A, input E, output Y);
  assign Y = E ? A : 1'b0;
endmodule
(* techmap_celltype = "$tribuf" *)
module tribuf_as_value (A, EN, Y);
  parameter WIDTH = 1;
  input [WIDTH-1:0] A;
  input EN;
  output [WIDTH-1:0] Y;
  assign Y = EN ? A : {WIDTH{1'b0}};
endmodule
)";

// "setattr" lines that give a source register without an initial value
// the device's power-up value, one a wire.
std::string power_up_attributes(const OwnNotes& notes) {
  struct Bits {
    std::map<int, int> value;  // index -> 0 or 1
  };
  std::map<std::string, Bits> wires;
  for (const OwnNotes::Reg& r : notes.registers) {
    std::size_t open = r.name.find('[');
    std::string base = r.name.substr(0, open);
    // For "q[12]" stoi starts after the bracket and stops at the closing one, giving 12. A name
    // without an index counts as bit 0.
    int index = open == std::string::npos ? 0 : std::stoi(r.name.substr(open + 1));
    wires[base].value[index] = r.start;
  }
  std::string lines;
  for (const auto& [name, bits] : wires) {
    // Bits between the lowest and highest that have no register become x: with q[2] starting at 0
    // and q[0] at 1, the value is 3'b0x1.
    int low = bits.value.begin()->first, high = bits.value.rbegin()->first;
    std::string value = std::to_string(high - low + 1) + "'b";
    for (int i = high; i >= low; --i) {
      auto bit = bits.value.find(i);
      value += bit == bits.value.end() ? 'x' : static_cast<char>('0' + bit->second);
    }
    // The %d takes wires that already have an init attribute out of the selection, so the source's
    // own initial values stay.
    lines += "setattr -set init " + value + " w:" + name + " a:init %d\n";
  }
  return lines;
}

bool read_side(const Scratch& scratch, const std::string& file, const std::string& top,
               const std::string& as, const std::string& extra, std::string& log) {
  std::string script = "read_verilog -sv \"" + file + "\"\nhierarchy -top " + top +
                       "\nproc\nflatten\ntribuf\nopt_clean\nsimplemap t:$tribuf\n"
                       "rename -hide t:$_TBUF_ %co:+[Y] w:* %i\nopt_clean\n"
                       "iopadmap -bits -outpad galfit_drive A:Y -toutpad $_TBUF_ E:A:Y\n" +
                       extra + "rename -top " + as + "\nwrite_rtlil " + as + ".il\n";
  scratch.write(as + ".ys", script);
  Ran run = run_program({"yosys", "-q", "-s", as + ".ys"}, scratch.path());
  log += run.out + run.err;
  return run.status == 0;
}

// One proof with tristates mapped by MAP: yosys's induction, else ABC's
// sequential equivalence from the power-up state.
bool prove_with(const Scratch& scratch, const std::string& map, const std::string& name,
                std::string& log) {
  scratch.write(name + ".v", map);
  // Both attempts start afresh from the two netlists. async2sync is there because the later steps
  // model flip-flops without asynchronous inputs.
  std::string common =
      "read_rtlil gold.il\nread_rtlil gate.il\ntechmap -map " + name +
      ".v\nopt_clean\nasync2sync\nmiter -equiv -flatten -make_assert gold gate miter\n"
      "hierarchy -top miter\n";
  scratch.write(
      name + "_sat.ys",
      common + "tee -o " + name + "_sat.txt sat -prove-asserts -tempinduct -maxsteps 12 miter\n");
  Ran sat = run_program({"yosys", "-q", "-s", name + "_sat.ys"}, scratch.path());
  std::string result = scratch.read(name + "_sat.txt");
  log += result + sat.err;
  if (result.find("Induction step proven: SUCCESS") != std::string::npos) return true;
  // A failed base case is a real difference within the first steps, so there is nothing left to
  // try. An induction that merely does not close proves nothing either way and goes on to ABC.
  if (result.find("FAIL") != std::string::npos && result.find("base case") != std::string::npos)
    return false;
  // zinit rewrites flip-flops that start at 1 so that they all start at 0, keeping the behaviour
  // by inverters.
  scratch.write(name + "_aig.ys",
                common +
                    "flatten\nzinit -all\ntechmap\nopt -fast\ndffunmap\nsetundef -zero\n"
                    "aigmap\nopt_clean\nwrite_aiger -zinit " +
                    name + ".aig\n");
  Ran aig = run_program({"yosys", "-q", "-s", name + "_aig.ys"}, scratch.path());
  Ran abc =
      run_program({"berkeley-abc", "-c", "read_aiger " + name + ".aig; dprove"}, scratch.path());
  log += aig.err + abc.out;
  return aig.status == 0 && abc.out.find("Networks are equivalent") != std::string::npos;
}

}  // namespace

Proof prove_equal_from_any_state(const Scratch& scratch, const std::string& gold,
                                 const std::string& gate, const std::string& top) {
  Proof proof;
  const std::string free = "expose -evert-dff\nopt_clean\n";
  if (!read_side(scratch, gold, top, "gold", free, proof.log) ||
      !read_side(scratch, gate, top, "gate", free, proof.log))
    return proof;
  proof.passed = prove_with(scratch, kEnableMap, "enables", proof.log) &&
                 prove_with(scratch, kValueMap, "values", proof.log);
  return proof;
}

Proof prove_equal(const Scratch& scratch, const std::string& source, const std::string& gate,
                  const std::string& top, const OwnNotes& notes) {
  Proof proof;
  if (!read_side(scratch, source, top, "gold", power_up_attributes(notes), proof.log) ||
      !read_side(scratch, gate, top, "gate", "", proof.log))
    return proof;
  // The value proof runs only if the enables already agree.
  proof.passed = prove_with(scratch, kEnableMap, "enables", proof.log) &&
                 prove_with(scratch, kValueMap, "values", proof.log);
  return proof;
}

}  // namespace galfit_test
