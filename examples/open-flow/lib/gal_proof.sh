# The proof of sim -e for a GAL's fuse map, which sim sources after
# reading the map back (gal_readback.sh) and after prove.sh, whose pins,
# miter and verdicts it takes: that galfit's model of $in, $work/gal.v,
# behaves as $source.  Writes to $log and gives its verdict.
#
# Both sides start as the device does: the model's flip-flops cleared at
# power-up; a register of the source without an initial value starts
# where jm's REGISTER notes say the device starts it (a GAL16V8's
# registered pins high), one with a value of its own from that value.  Each pin is compared as prove.sh compares it:
# whether it is driven (the source must drive a pin where and when the
# map does) and its level where it is, one step a clock cycle of pin 1.
# A difference comes back as the inputs and outputs of each cycle up to
# it.

# yosys commands that give each source register without an initial value
# the power-up value of the REGISTER notes of $in, one a wire.
gal_power_up() {
  tr -d '\r' <"$in" | awk '
    /^N REGISTER / {
      name = $3; start = $NF; sub(/\*$/, "", start)
      base = name; bit = 0
      if (match(name, /\[-?[0-9]+\]$/)) { base = substr(name, 1, RSTART - 1); bit = substr(name, RSTART + 1, RLENGTH - 2) + 0 }
      if (!(base in low)) { order[++wires] = base; low[base] = high[base] = bit }
      if (bit < low[base]) low[base] = bit
      if (bit > high[base]) high[base] = bit
      value[base, bit] = start
    }
    END {
      for (w = 1; w <= wires; w++) {
        base = order[w]; bits = ""
        for (k = high[base]; k >= low[base]; k--) bits = bits ((base, k) in value ? value[base, k] : "x")
        printf "setattr -set init %d'\''b%s w:%s a:init %%d\n", high[base] - low[base] + 1, bits, base
      }
    }'
}

# The two sides, as $work/gold.il (the source) and $work/gate.il (the
# model), each flat, its pins as the proof compares them.  Of a register
# the source names twice (a port and the register behind it), one name is
# kept, with the source's own initial value if it has one.
gal_sides() {
  gal_power_up >"$work/power-up.ys"
  cp "$lib/tristate_map.v" "$work/tristate_map.v" || die "could not copy the pins' map"
  library='' top='' && find_design "$source" "FAIL: the source $source could not be read"
  design_yosys "$work/gold.log" "$(proof_side "opt_clean -purge; script $work/power-up.ys"); rename -top gold; hierarchy -top gold -purge_lib; write_rtlil $work/gold.il" ||
    design_failed "$work/gold.log" "$source" "FAIL: the source $source could not be read"
  yosys -q -l "$work/gate.log" -p "read_verilog $work/gal.v; hierarchy -auto-top; $(proof_side); rename -top gate; hierarchy -top gate -purge_lib; write_rtlil $work/gate.il" \
    >/dev/null 2>&1 || die "yosys could not read galfit's model of $in$(yosys_reason "$work/gate.log")"
}

gal_prove() {
  proof_started=$(date +%s)
  ran_out='' plls=''
  gal_sides
  proof_clocks
  _boxes=$(boxes)
  if [ -n "$_boxes" ]; then
    no_proof "the proof has no model of $_boxes"
    return
  fi
  # A registered GAL16V8 design without an enable of its own.
  held=''
  ! tr -d '\r' <"$in" | grep -q '^N PIN 11 (OE held low)\*$' ||
    held="; pin 11 held low, as the registered outputs' enable"
  miter
}
