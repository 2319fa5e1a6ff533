// The front end: yosys runs galfit's own script (frontend.ys, built into
// the program) over a netlist and writes the JSON the fitter reads.
#pragma once

#include <string>

namespace galfit {

// The JSON netlist yosys makes of the netlist at PATH; throws Refusal when
// yosys is missing or cannot read it.
std::string run_front_end(const std::string& path);

// "rtlil", "blif" or "json" for a netlist's TEXT, or "" for none of them.
std::string netlist_format(const std::string& text);

}  // namespace galfit
