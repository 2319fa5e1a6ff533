// The extractor: a netlist's gates, flip-flops and tristate port buffers
// collapsed into the design the fitter takes (design.h), every function a
// table over the signals it reads.
#pragma once

#include "design.h"
#include "netlist.h"

namespace galfit {

// Throws Refusal for what no GAL can build: latches, memories, other
// devices' primitives, two clocks, a clock made by logic, loops.
Design extract_design(const Netlist& netlist);

}  // namespace galfit
