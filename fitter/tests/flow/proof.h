// A proof by yosys that two Verilog modules of the same name and ports
// behave alike from power-up: every output, and every output's enable.
#pragma once

#include <string>

#include "own_jedec.h"
#include "support.h"

namespace galfit_test {

struct Proof {
  bool passed = false;
  std::string log;
};

// Proves GATE equal to SOURCE (both modules TOP).  A source register
// without an initial value starts where NOTES say the device starts it.
Proof prove_equal(const Scratch& scratch, const std::string& source, const std::string& gate,
                  const std::string& top, const OwnNotes& notes);

// Proves GATE equal to GOLD (both modules TOP) from any state of their
// registers that the two share, registers paired by name: each flip-flop
// made an input (its state) and an output (its next state), so that the
// outputs and next states must be the same function of the inputs and
// the state.
Proof prove_equal_from_any_state(const Scratch& scratch, const std::string& gold,
                                 const std::string& gate, const std::string& top);

}  // namespace galfit_test
