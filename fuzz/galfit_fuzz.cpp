/*
 * Builds a design by hand, with no netlist read, and fits it on request. Functions refer to
 * signals by index in the signals list, so each signal is added before a function uses it.
 */
#include "galfit_fuzz.h"

#include "fit.h"

using namespace galfit;

namespace galfit_fuzz {

Design small_design() {
  Design d;
  d.module = "small";
  // Returns the new signal's index: clk gets 0, then a, b, c and e get 1 to 4, which leaves 5 for
  // q.
  auto input = [&d](const std::string& name) {
    d.ports.push_back({name, PortDirection::Input, {}});
    d.signals.push_back({name, SignalKind::Input, -1});
    return static_cast<int>(d.signals.size()) - 1;
  };
  d.clock = input("clk");
  int a = input("a"), b = input("b"), c = input("c"), e = input("e");
  d.signals.push_back({"q", SignalKind::Register, 0});
  int q = static_cast<int>(d.signals.size()) - 1;
  Register reg;
  reg.name = "q";
  reg.signal = q;
  reg.next = (Function::of_signal(a) & Function::of_signal(b)) | Function::of_signal(q, true);
  d.registers.push_back(reg);
  d.ports.push_back({"q", PortDirection::Output, {}});
  d.ports.push_back({"y", PortDirection::Output, {}});
  Output shown;
  shown.name = "q";
  shown.value = Function::of_signal(q);
  shown.enable = Function::constant(true);
  // Index into d.registers, where q's register is the first and only entry.
  shown.register_index = 0;
  d.outputs.push_back(shown);
  Output y;
  y.name = "y";
  y.value = Function::of_signal(c) | (Function::of_signal(a) & Function::of_signal(q));
  y.enable = Function::of_signal(e);
  d.outputs.push_back(y);
  return d;
}

// A Refusal thrown by the fit is not caught here and reaches the caller.
DeviceConfig small_config() {
  FitOptions options;
  options.device = DeviceKind::Gal16V8;
  return fit_design(small_design(), options).config;
}

}  // namespace galfit_fuzz
