// What jm asks of nextpnr-ice40's results: its report (--report), the
// design it placed and routed (--write), and the design it is given.
#pragma once

#include <set>
#include <string>

#include "json.h"
#include "netlist_json.h"

namespace flowdata {

// The cells the design needs of the device, from the report's
// utilisation: "LOGIC_USED LOGIC_AVAILABLE IO_USED RAM_USED RAM_AVAILABLE".
std::string used_answer(const JsonValue& report);

// Each clock's Fmax, a line each: "CLOCK FMAX VERDICT TARGET", the
// clock by the design's name of its net (nextpnr's clk$SB_IO_IN_$glb_clk
// is clk), FMAX and TARGET in MHz to two places, VERDICT PASS where the
// clock is faster than its target, else FAIL.
std::string fmax_answer(const JsonValue& report);

// The delay of the longest path from an input to an output that no clock
// times, "5.67 ns", or "" where the report has none.
std::string untimed_path_answer(const JsonValue& report);

// Where the parts of a placed and routed design went: "io NAME X/Y/Z" for
// the I/O cell of each port bit (nextpnr names it NAME$sb_io; an SB_IO of
// the design's own is found by the net on its pin), "flop X Y N NET" for
// each logic cell whose flip-flop is used, NET the design's name of the
// net it drives (left out where that name is yosys's or nextpnr's own,
// with a $ in it), and "box TYPE NAME X Y" for each PLL and block RAM,
// NAME the design's (nextpnr adds _PLL or _RAM to it).
std::string placed_answer(const Netlist& routed);

// The design DOCUMENT (yosys's JSON) with no offset on the wires, ports
// and cells named in GIVEN: the single bits a port indexed below 0 is
// split into, which nextpnr-ice40 would otherwise index again.
JsonValue without_offsets(JsonValue document, const std::set<std::string>& given);

// The design DOCUMENT (yosys's JSON), flattened from a wrapper around an
// instance named PREFIX, with the instance's nets and cells given back
// their own names: PREFIX.count[0] as count[0], where no net (or cell) of
// the module has that name already.
JsonValue without_prefix(JsonValue document, const std::string& prefix);

// VALUE as JSON text.
std::string json_text(const JsonValue& value);

}  // namespace flowdata
