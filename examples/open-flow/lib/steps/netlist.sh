# Netlists between the steps, for optimize, jm, testv and sim, which
# source this file after common.sh.
#
# lgc and optimize write yosys's RTLIL text: a flat top module of simple
# gates and flip-flops of yosys's own fine-grained cells ($_DFFE_PN0P_:
# clock, data, enable, reset), latches, tristate buffers ($_TBUF_) on
# top-level outputs, memories ($mem_v2, with their initial contents) and
# the iCE40's own cells a design instantiates (SB_PLL40_CORE with its
# parameters), whose declarations follow as blackbox modules.  A port
# keeps its declared range and direction ([1:8], [3:-4]), a register the
# initial value its source gives it; one without starts as the device
# clears it at power-up.

# The selection of every flip-flop in yosys, latches left out.
FLIP_FLOPS='t:$*dff* t:$_*DFF* %u t:$ff %u t:$_FF_ %u'

# netlist_check FILE: ends the script unless FILE is an RTLIL netlist.
netlist_check() {
  grep -q -e '^autoidx ' -e '^module \\' "$1" && return
  grep -q -e '^\.model' -e '^\.inputs' "$1" &&
    die "$1 is a BLIF netlist, which this flow no longer reads: make it again with lgc, which writes yosys's RTLIL"
  die "$1 is not a netlist as lgc and optimize write it (yosys's RTLIL text)"
}

# netlist_json FILE: FILE in yosys's JSON, as it is ($work/netlist.json)
# and flattened, its memories made flip-flops ($work/flat.json), for
# flowdata's questions: one run of yosys for each FILE in turn.  Sets
# $_flat_status, yosys's.
netlist_json() {
  [ "$1" != "${_json_of:-}" ] || return 0
  find_flowdata
  [ -z "${_json_of:-}" ] || rm -f "$work/netlist.json" "$work/flat.json"
  yosys_file "$1"
  yosys -q -l "$work/flat.log" -f rtlil \
    -p "write_json $work/netlist.json; hierarchy -auto-top; flatten; memory_map; opt_clean; write_json $work/flat.json" \
    "$yosys_file" >/dev/null 2>&1
  _flat_status=$? _json_of=$1
}

# netlist_ports FILE OUT: the top module's name, ports and port bits of
# FILE into OUT (flowdata ports: "top NAME", "port DIRECTION NAME RANGE",
# "bit DIRECTION BIT"); ends the script on a netlist it cannot take.
netlist_ports() {
  netlist_json "$1"
  [ -f "$work/netlist.json" ] || die "yosys could not read the netlist $1$(yosys_reason "$work/flat.log")"
  "$flowdata" ports "$work/netlist.json" >"$2" 2>"$work/flowdata.err" || die "$1 $(cat "$work/flowdata.err")"
}

# netlist_registers FILE OUT: what holds state in FILE, into OUT (flowdata
# registers: "flop Q", "latch Q", "clock SOURCE EDGE NET" and the rest).
netlist_registers() {
  netlist_json "$1"
  [ "$_flat_status" -eq 0 ] || die "yosys could not read the netlist $1$(yosys_reason "$work/flat.log")"
  "$flowdata" registers "$work/flat.json" >"$2" 2>"$work/flowdata.err" ||
    die "could not read what holds state in $1: $(cat "$work/flowdata.err")"
}

# ": REASON" from yosys's LOG, its first error, or nothing.
yosys_reason() {
  awk -f "$lib/messages/yosys_names.awk" -f "$lib/messages/yosys_reason.awk" "$1" 2>/dev/null
}

# netlist_model FILE PORTS DIR: FILE as Verilog for simulating it, every
# flip-flop it leaves without an initial value starting at 0, as on the
# device: DIR/model.v, the netlist as the module flow_model with its
# ports split into bits, and DIR/wrapper.v, the design's top module
# around it with the ports of PORTS (see wrapper.awk).
netlist_model() {
  yosys_file "$1"
  yosys -q -l "$3/model.log" -f rtlil \
    -p "hierarchy -auto-top; zinit -all $FLIP_FLOPS; splitnets -ports; rename -top flow_model; write_verilog -noattr $3/model.v" \
    "$yosys_file" >/dev/null 2>&1 || die "yosys could not read the netlist $1$(yosys_reason "$3/model.log")"
  awk -v inner=flow_model -v wrapper="$3/wrapper.v" -f "$lib/text/wrapper.awk" /dev/null "$2" ||
    die "could not write the wrapper of $1"
}
