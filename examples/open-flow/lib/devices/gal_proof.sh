# The proof of sim -e for a GAL's fuse map, which sim sources after
# reading the map back (gal_readback.sh) and after prove.sh, whose pins,
# miter and verdicts it takes: that galfit's model of $in, $work/gal.v,
# behaves as $source.  Writes to $log and gives its verdict.
#
# Both sides start as the device does: the model's flip-flops cleared at
# power-up; a register of the source without an initial value starts
# where jm's REGISTER notes say the device starts it (the registered pins
# of a GAL16V8 or GAL20V8 high), one with a value of its own from that
# value.  Each pin is compared as prove.sh compares it: whether it is
# driven (the source must drive a pin where and when the map does) and
# its level where it is, one step a clock cycle of pin 1.  A difference
# comes back as the inputs and outputs of each cycle up to it.  The source
# may be a fuse map too, another tool's or the dump of the PAL that $in
# replaces: then the two are compared pin for pin, from power-up where
# both are GALs', from any state of their registers that they share where
# one is a PAL's.

# yosys commands that give each source register without an initial value
# the power-up value of the REGISTER notes of $in, one a wire.  The notes
# are the map's author's text: only a note as jm writes it, a plain name
# and a start of 0 or 1, reaches the script, and a wire of no more bits
# than a GAL has pins; the others go to $work/notes-left-out.
gal_power_up() {
  tr -d '\r' <"$in" | awk -v most=$MOST_GAL_PINS -v left_out="$work/notes-left-out" '
    /^N REGISTER / && !/^N REGISTER [A-Za-z_][A-Za-z0-9_$]*(\[-?[0-9]+\])? ON PIN [0-9]+ (INVERTED )?STARTS [01]\*$/ {
      note = substr($0, 3); sub(/\*$/, "", note)
      print note > left_out
      next
    }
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
        if (high[base] - low[base] >= most) continue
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
  [ ! -f "$work/notes-left-out" ] || head -n 3 "$work/notes-left-out" | while IFS= read -r _note; do
    say "the note \"$_note\" of $in is not one jm writes: the proof leaves it out"
  done
  cp "$lib/models/tristate_map.v" "$work/tristate_map.v" || die "could not copy the pins' map"
  library='' top='' && find_design "$source" "FAIL: the source $source could not be read"
  design_yosys "$work/gold.log" "$(proof_side "opt_clean -purge; script $work/power-up.ys"); rename -top gold; hierarchy -top gold -purge_lib; write_rtlil $work/gold.il" ||
    design_failed "$work/gold.log" "$source" "FAIL: the source $source could not be read"
  yosys -q -l "$work/gate.log" -p "read_verilog $work/gal.v; hierarchy -auto-top; $(proof_side); rename -top gate; hierarchy -top gate -purge_lib; write_rtlil $work/gate.il" \
    >/dev/null 2>&1 || die "yosys could not read galfit's model of $in$(yosys_reason "$work/gate.log")"
}

# The pin that holds the registered outputs' enable low in the map $1 (jm's
# note on a registered GAL16V8 or GAL20V8 design without an enable of its
# own), or nothing.
held_pin() {
  tr -d '\r' <"$1" | sed -n 's/^N PIN \([0-9]*\) (OE held low)\*$/\1/p' | head -n 1
}

# The two sides when the source is a fuse map too: galfit's model of each,
# its ports named by pin (every pin of an output cell an inout), so that
# two maps are compared pin for pin whatever names, ports or unused pins
# each has.  Two GALs' maps are compared from power-up, every flip-flop
# cleared as on the devices; where either is a bipolar PAL's, whose
# registers power up undefined, each flip-flop is made an input (its
# state) and outputs (its next state, its clock), so that the two are
# compared from any state of their registers that they share, paired by
# pin.  A source map that does not say which PAL it is is read as the PAL
# that $in says it replaces.  A pin that jm's notes of either map hold low
# as the registered outputs' enable is held low in both.  Logic that reads
# itself back is cut where the array reads it (galfit's model), so two
# maps with the same loops are compared as their arrays make each level,
# which is said; loops that differ are said in $map_loop.  Sets
# $map_start, what the verdict says of the start, and $held.
gal_map_sides() {
  fuse_map_notes "$source"
  run_galfit model -i "$source" -o "$work/source.v" -n pins -T sim 2>"$work/source.err" || {
    _pal=$(tr -d '\r' <"$in" | sed -n 's/^N REPLACES \(PAL[0-9LR]*\)\*$/\1/p' | head -n 1)
    [ -n "$_pal" ] && run_galfit model -i "$source" -o "$work/source.v" -d "$_pal" -n pins -T sim 2>"$work/source.err"
  } || { cat "$work/source.err" >&2; exit 1; }
  run_galfit model -i "$in" -o "$work/pins.v" -n pins -T sim || exit 1
  _parts=''
  for _model in "$work/pins.v" "$work/source.v"; do
    _part=$(sed -n '1s/^.* of the \([GP]AL[0-9VLR]*\) fuse map .*$/\1/p' "$_model")
    case $_part in GAL16* | PAL16*) _part="$_part, 20 pins" ;; *) _part="$_part, 24 pins" ;; esac
    _parts="$_parts:$_part"
  done
  case $_parts in
    *", 20 pins:"*", 24 pins" | *", 24 pins:"*", 20 pins")
      _parts=${_parts#:}
      verdict "FAIL: $in (${_parts%%:*}) and $source (${_parts#*:}) fit no one socket: a proof pairs their pins"
      return 1 ;;
  esac
  _free="opt_clean" map_start=''
  ! grep -q '^  reg q' "$work/source.v" "$work/pins.v" || map_start="; both from power-up, every flip-flop cleared"
  if grep -q '^// Verilog model of the PAL' "$work/source.v" "$work/pins.v"; then
    _theirs=$(echo $(sed -n 's/^  reg q\([0-9]*\)[ ;].*/\1/p' "$work/source.v" | sort -n))
    _ours=$(echo $(sed -n 's/^  reg q\([0-9]*\)[ ;].*/\1/p' "$work/pins.v" | sort -n))
    if [ "$_theirs" != "$_ours" ]; then
      verdict "FAIL: $in and $source have their registers on different pins (${_ours:-none}; ${_theirs:-none}): a proof from a state they share pairs them by pin"
      return 1
    fi
    _free="opt_clean; expose -evert-dff; opt_clean"
    map_start="; from any register state the two share, a bipolar PAL's registers powering up undefined"
  fi
  _ours=$(gal_loop "$work/pins.v") _theirs=$(gal_loop "$work/source.v")
  if [ "$_ours" != "$_theirs" ]; then
    map_loop="in ${_ours:+$in, $_ours}${_ours:+${_theirs:+; in }}${_theirs:+$source, $_theirs}"
  elif [ -n "$_ours" ]; then
    say "in both maps $_ours: the proof cuts each loop there, the level read back taken as any"
  fi
  held=$(held_pin "$in")
  [ -n "$held" ] || held=$(held_pin "$source")
  _hold=''
  [ -z "$held" ] || _hold="delete -port w:p$held; connect -set p$held 1'b0; opt_clean;"
  cp "$lib/models/tristate_map.v" "$work/tristate_map.v" || die "could not copy the pins' map"
  for _side_of in "$work/source.v:gold:$source" "$work/pins.v:gate:$in"; do
    _model=${_side_of%%:*} _rest=${_side_of#*:}
    _name=${_rest%%:*} _of=${_rest#*:}
    yosys -q -l "$work/$_name.log" -p "read_verilog $_model; hierarchy -auto-top; $(proof_side "$_free"); $_hold rename -top $_name; hierarchy -top $_name -purge_lib; write_rtlil $work/$_name.il" \
      >/dev/null 2>&1 || die "yosys could not read galfit's model of $_of$(yosys_reason "$work/$_name.log")"
  done
}

gal_prove() {
  ran_out='' plls='' map_start='' held='' map_loop=''
  if is_fuse_map "$source"; then
    gal_map_sides || return
  else
    gal_sides
    held=$(held_pin "$in")
    _loop=$(gal_loop "$work/gal.v")
    [ -z "$_loop" ] || map_loop="in $in, $_loop"
  fi
  # Logic that reads itself back (a PAL's latch of gates, say) is a loop
  # that no prover follows; two maps with the same loops are compared with
  # each loop cut where the array reads it back.
  if [ -n "$map_loop" ]; then
    no_proof "$map_loop, a loop of logic (a latch made of gates?) that a proof cannot follow"
    return
  fi
  proof_clocks
  _boxes=$(boxes)
  if [ -n "$_boxes" ]; then
    no_proof "the proof has no model of $_boxes"
    return
  fi
  # A registered GAL16V8 or GAL20V8 design without an enable of its own.
  [ -z "$held" ] || held="; pin $held held low, as the registered outputs' enable"
  held=$held$map_start
  miter
}
