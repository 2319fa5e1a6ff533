// What the open flow's steps ask of a netlist that yosys wrote in JSON,
// each answer as lines of text for the wrappers' shell to read.
#pragma once

#include <functional>
#include <string>

#include "netlist_json.h"

namespace flowdata {

// The top module's ports in their order: "top NAME", then for each port
// "port DIRECTION NAME RANGE" (RANGE as declared, [1:8], or - for a
// single bit) and "bit DIRECTION BIT" for each of its bits, the leftmost
// of the declaration first.  Throws galfit::Refusal where the netlist has
// no single top module.
std::string ports_answer(const Netlist& netlist);

// What holds state in a flat netlist, its memories made flip-flops, a
// line each: "flop Q" for each flip-flop bit, "latch Q" for each latch
// bit, "unclocked Q" for a flip-flop of no clock, "load Q" for a
// flip-flop with an asynchronous load of a value, "box TYPE NAME" for
// each cell of the iCE40, "cell TYPE" for a cell that is none of these;
// last "clock SOURCE EDGE NET" once for each input SOURCE that clocks
// flip-flops, EDGE rising, falling or both, NET the first net it clocks
// them through.  A clock's SOURCE is traced back through global buffers,
// I/O cells and PLLs (a PLL's output clock taken for its input).
std::string registers_answer(const Netlist& netlist);

// The lines of a source file, for loads_answer: its text, or "" where it
// cannot be read.
using SourceReader = std::function<std::string(const std::string& path)>;

// For each flip-flop with an asynchronous load ($aldff, $aldffe), a
// warning in the compiler's form: "FILE:LINE: warning: " and what it
// means, where its always block (its src attribute) tests the loading
// signal the other way round from the edge it names, that this is a reset
// of the wrong sense.
std::string loads_answer(const Netlist& netlist, const SourceReader& read_source);

// The PLLs of the source and of the design: "plls NAMES" (the source's),
// then where they differ "differ WHAT": how many each has, or for each
// PLL in turn its kind and each setting in which they differ with its
// value in each.  The settings are every parameter the device's bits
// hold and BYPASS where it is tied to a constant; a setting one leaves
// out has the value of the iCE40's cell library.
std::string plls_answer(const Netlist& source, const Netlist& design);

// How many memories the netlist holds (cells $mem, $mem_v2 and the
// like) and how many of them are written (their write ports), as
// "MEMORIES WRITTEN".
std::string memories_answer(const Netlist& netlist);

// What lgc says of the iCE40 cells a netlist declares (blackbox modules):
// "the iCE40 cell SB_GB kept as it is", or of several, as they are; ""
// for none.
std::string kept_answer(const Netlist& netlist);

}  // namespace flowdata
