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

# netlist_ports FILE OUT: the top module's name, ports and port bits of
# FILE into OUT (see ports.awk); ends the script on a netlist it cannot
# take.
netlist_ports() {
  awk -f "$lib/rtlil.awk" -f "$lib/ports.awk" "$1" >"$2" || die "$1 $(cat "$2")"
}

# netlist_flat FILE OUT: FILE flattened, its memories made flip-flops,
# into OUT, for reading what holds state.  Its status is yosys's.
netlist_flat() {
  yosys_file "$1"
  yosys -q -l "$work/flat.log" -f rtlil -p "hierarchy -auto-top; flatten; memory_map; opt_clean; write_rtlil $2" \
    "$yosys_file" >/dev/null 2>&1
}

# netlist_registers FILE OUT: what holds state in FILE, into OUT (see
# registers.awk).
netlist_registers() {
  netlist_flat "$1" "$work/flat.il" || die "yosys could not read the netlist $1$(yosys_reason "$work/flat.log")"
  awk -f "$lib/rtlil.awk" -f "$lib/registers.awk" "$work/flat.il" >"$2"
}

# ": REASON" from yosys's LOG, its first error, or nothing.
yosys_reason() {
  sed -n '/ERROR: /{s/^.*ERROR: /: /;s/\\//g;p;q;}' "$1" 2>/dev/null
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
  awk -v inner=flow_model -v wrapper="$3/wrapper.v" -f "$lib/wrapper.awk" /dev/null "$2" ||
    die "could not write the wrapper of $1"
}
