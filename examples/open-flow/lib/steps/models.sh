# Simulating the cells a netlist may hold beside plain logic, for testv
# and sim, which source this file after common.sh: yosys's own simulation
# models of its cells (a tristate buffer, $_TBUF_) and of the iCE40's,
# but for the PLLs, which yosys declares without a body: those of
# ice40_boxes.v, whose output clock is the clock they are given.

# model_library DIR: the models, as one library file for Icarus Verilog
# (-l), DIR/models.v.  Without yosys's models only the PLLs are in.
yosys_share() {
  _share=$(command -v yosys 2>/dev/null)
  _share=${_share%/*}/../share/yosys
  [ -d "$_share" ] || _share=/usr/share/yosys
}

model_library() {
  yosys_share
  {
    [ ! -f "$_share/simcells.v" ] || cat "$_share/simcells.v"
    [ ! -f "$_share/ice40/cells_sim.v" ] || awk -v drop='^SB_PLL40_' -v attributes=1 -f "$lib/text/models.awk" "$_share/ice40/cells_sim.v"
    cat "$lib/models/ice40_boxes.v"
  } >"$1/models.v"
}

# models_said REGISTERS: says how each PLL of the design (a line
# "box TYPE NAME" of REGISTERS, TYPE a PLL's) was simulated.
models_said() {
  awk '$1 == "box" && $2 ~ /PLL/ { print $3 }' "$1" | sort -u | while IFS= read -r _pll; do
    say "the PLL $_pll is simulated with its input clock for its output clock: its dividers are not modelled"
  done
}

# proof_models DIR: the models a proof reads, DIR/proof_models.v: of
# yosys's, those of the block RAM, the look-up table, the carry and the
# flip-flops (read quickly, as plain logic and memory), then the PLLs of
# ice40_boxes.v and the I/O cells and global buffers of ice40_proof.v.
# The block RAM's masks end their choices by address bits with an x that
# no address reaches; a proof takes an x for a value of its own, which
# costs it time there, so those are 0.
# $proof_library is what a yosys script reads them with: every iCE40
# cell declared, those modelled given their bodies.
proof_models() {
  yosys_share
  {
    [ ! -f "$_share/ice40/cells_sim.v" ] ||
      awk -v want='^SB_(RAM40_4K|LUT4$|CARRY$|DFF)' -f "$lib/text/models.awk" "$_share/ice40/cells_sim.v" |
      sed "/[RW]ADDR\[[ 0-9:]*\] == [0-9] ? 16'b [01_ ]* : 16'bx;\$/s/ : 16'bx;\$/ : 16'b0;/"
    cat "$lib/models/ice40_boxes.v" "$lib/models/ice40_proof.v"
  } >"$1/proof_models.v"
  proof_library="$ICE40_CELLS; read_verilog -overwrite $1/proof_models.v"
}
