# The proof of sim -e for a GAL's fuse map, which sim sources after
# reading the map back (gal_readback.sh): that galfit's model of $in,
# $work/gal.v, behaves as $source.  Writes to $log and gives its verdict.
#
# Both sides start as the device does: the model's flip-flops cleared at
# power-up; a register of the source without an initial value starts
# where jm's REGISTER notes say the device starts it (the registered pins
# of a GAL16V8 or GAL20V8 high), one with a value the device could not
# show jm has refused.  A pin has three states, so the outputs are compared in
# two proofs, each tristate buffer seen first as its value where enabled
# and 0 elsewhere, then as its enable alone (the source must drive a pin
# where and when the map does).  Each is a miter of the two sides,
# one step a clock cycle of pin 1, for Berkeley ABC's provers and, where
# they do not prove it, yosys's SAT solver.  A difference comes back as
# the inputs and outputs of each cycle up to it.

# Cycles of yosys's temporal induction and search for a difference.
GAL_PROOF_STEPS=12

# The seconds of the time limit that the proof has left, at least 1.
gal_time_left() {
  _left=$((limit - ($(date +%s) - proof_started)))
  [ "$_left" -ge 1 ] || _left=1
  echo "$_left"
}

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
# model), each flat, its tristate drivers made buffers.
gal_sides() {
  _side="proc; flatten; tribuf; opt_clean"
  gal_power_up >"$work/power-up.ys"
  [ ! -f "$work/notes-left-out" ] || head -n 3 "$work/notes-left-out" | while IFS= read -r _note; do
    say "the note \"$_note\" of $in is not one jm writes: the proof leaves it out"
  done
  library='' top='' && find_design "$source" "FAIL: the source $source could not be read"
  design_yosys "$work/gold.log" "$_side; script $work/power-up.ys; rename -top gold; write_rtlil $work/gold.il" ||
    design_failed "$work/gold.log" "$source" "FAIL: the source $source could not be read"
  yosys -q -l "$work/gate.log" -p "read_verilog $work/gal.v; hierarchy -auto-top; $_side; rename -top gate; write_rtlil $work/gate.il" \
    >/dev/null 2>&1 || die "yosys could not read galfit's model of $in$(yosys_reason "$work/gate.log")"
}

# The two sides when the source is a fuse map too (the dump of the PAL a
# re-fit map replaces, say): galfit's model of each, each flip-flop made
# an input (its state) and outputs (its next state, its clock), so that
# the two are compared from any state of their registers that they share,
# paired by pin: a bipolar PAL's registers power up undefined.  A source
# map that does not say which PAL it is is read as the PAL that $in says
# it replaces.
gal_map_sides() {
  _side="proc; flatten; tribuf; opt_clean; expose -evert-dff; opt_clean"
  run_galfit model -i "$source" -o "$work/source.v" -T sim 2>"$work/source.err" || {
    _pal=$(tr -d '\r' <"$in" | sed -n 's/^N REPLACES \(PAL[0-9LR]*\)\*$/\1/p' | head -n 1)
    [ -n "$_pal" ] && run_galfit model -i "$source" -o "$work/source.v" -d "$_pal" -T sim 2>"$work/source.err"
  } || { cat "$work/source.err" >&2; exit 1; }
  for _side_of in "$work/source.v:gold" "$work/gal.v:gate"; do
    _model=${_side_of%:*} _name=${_side_of##*:}
    yosys -q -l "$work/$_name.log" -p "read_verilog $_model; hierarchy -auto-top; $_side; rename -top $_name; write_rtlil $work/$_name.il" \
      >/dev/null 2>&1 || die "yosys could not read galfit's model of $([ "$_name" = gold ] && echo "$source" || echo "$in")$(yosys_reason "$work/$_name.log")"
  done
  _theirs=$(echo $(sed -n 's/^  reg q\([0-9]*\)[ ;].*/\1/p' "$work/source.v" | sort -n))
  _ours=$(echo $(sed -n 's/^  reg q\([0-9]*\)[ ;].*/\1/p' "$work/gal.v" | sort -n))
  if [ "$_theirs" != "$_ours" ]; then
    verdict "FAIL: $in and $source have their registers on different pins (${_ours:-none}; ${_theirs:-none}): a proof from a state they share pairs them by pin"
    return 1
  fi
  registers=0
  map_start="from any register state the two share"
  ! grep -q '^// Verilog model of the PAL' "$work/source.v" "$work/gal.v" ||
    map_start="$map_start, a bipolar PAL's registers powering up undefined"
}

# The two ways of seeing a tristate buffer, as techmap files.
gal_buffer_maps() {
  for _way in enables values; do
    case $_way in
      enables) _tbuf="E" _tribuf="{WIDTH{EN}}" ;;
      values) _tbuf="E ? A : 1'b0" _tribuf="EN ? A : {WIDTH{1'b0}}" ;;
    esac
    cat >"$work/$_way.v" <<EOF
(* techmap_celltype = "\$_TBUF_" *)
module tbuf_as_$_way (input A, input E, output Y);
  assign Y = $_tbuf;
endmodule
(* techmap_celltype = "\$tribuf" *)
module tribuf_as_$_way (A, EN, Y);
  parameter WIDTH = 1;
  input [WIDTH-1:0] A;
  input EN;
  output [WIDTH-1:0] Y;
  assign Y = $_tribuf;
endmodule
EOF
  done
}

# gal_miter WAY: proves the sides equal with tristate buffers seen WAY
# (enables, values): Berkeley ABC's scorr and pdr on the miter, which
# settle most designs in a moment; where ABC finds a difference or does
# not close, yosys's SAT solver cycle by cycle from power-up, which gives
# the counterexample.  Status 0 proved ($gal_how says how), 1 a
# difference ($work/WAY-sat.txt holds yosys's base case, or
# $gal_problem says what ABC found), 2 no verdict ($gal_problem says why).
gal_miter() {
  _common="techmap -map $work/$1.v; opt_clean; async2sync"
  gal_problem='' gal_how=''
  run_limited "$(gal_time_left)" yosys -q -l "$work/$1-aig.log" -f rtlil -p "$_common
    miter -equiv -flatten gold gate miter; hierarchy -top miter
    flatten; zinit -all; techmap; opt -fast; dffunmap; setundef -zero; aigmap; opt_clean
    write_aiger -zinit $work/$1.aig
  " "$work/gold.il" "$work/gate.il" >/dev/null 2>&1 &&
    run_limited "$(gal_time_left)" berkeley-abc -c "read_aiger $work/$1.aig; scorr; pdr -T $(gal_time_left)" \
      >"$work/$1-abc.txt" 2>&1
  { echo "the sides' $1, Berkeley ABC's scorr and pdr:"; cat "$work/$1-abc.txt"; } >>"$log" 2>/dev/null
  [ -z "$timed_out" ] || { gal_problem=timeout; return 2; }
  if grep -q 'Property proved' "$work/$1-abc.txt" 2>/dev/null; then
    gal_how="Berkeley ABC's scorr and pdr"
    return 0
  fi
  _only=''
  ! grep -q 'was asserted in frame' "$work/$1-abc.txt" 2>/dev/null || _only=-tempinduct-baseonly
  run_limited "$(gal_time_left)" yosys -q -l "$work/$1-sat.log" -f rtlil -p "$_common
    miter -equiv -flatten -make_assert -make_outputs gold gate miter; hierarchy -top miter
    tee -q -o $work/$1-sat.txt sat -prove-asserts -tempinduct $_only -set-def-inputs -show-ports -maxsteps $GAL_PROOF_STEPS miter
  " "$work/gold.il" "$work/gate.il" >/dev/null 2>&1
  _status=$?
  { echo "yosys's SAT solver, by temporal induction${_only:+, its base cases alone}:"; cat "$work/$1-sat.txt"; } >>"$log" 2>/dev/null
  [ -z "$timed_out" ] || { gal_problem=timeout; return 2; }
  grep -q 'model found for base case: FAIL' "$work/$1-sat.txt" 2>/dev/null && return 1
  if [ -n "$_only" ]; then
    gal_problem="Berkeley ABC finds them differ after more than $GAL_PROOF_STEPS cycles"
    return 1
  fi
  if grep -q 'Induction step proven: SUCCESS' "$work/$1-sat.txt" 2>/dev/null; then
    gal_how=$(sed -n 's/^\*\* Trying induction with length \([0-9]*\) \*\*$/\1/p' "$work/$1-sat.txt" | tail -n 1)
    if [ "$registers" = 0 ]; then gal_how="yosys's SAT solver"; else gal_how="yosys's temporal induction over $(counted "$gal_how" cycle cycles)"; fi
    return 0
  fi
  if [ $_status -ne 0 ] || [ ! -s "$work/$1-sat.txt" ]; then
    gal_problem=$(sed -n '/ERROR: /{s/^.*ERROR: //;s/\\//g;p;q;}' "$work/$1-sat.log")
    gal_problem=${gal_problem:-yosys stopped}
    return 2
  fi
  gal_problem="no difference in the first $GAL_PROOF_STEPS cycles, but neither yosys's induction nor Berkeley ABC closes"
  return 2
}

# The counterexample of WAY's base case, a line a clock cycle, with what
# differs (THEIR outputs or enables).
gal_counterexample() {
  _what=$2
  if [ ! -s "$work/$1-sat.txt" ] || ! grep -q 'model found for base case: FAIL' "$work/$1-sat.txt"; then
    verdict "FAIL: $in does not behave as $source: $_what differ: $gal_problem (log in $out)"
    return
  fi
  case $1 in
    enables) _gold="$source (enables)" _gate="$in (enables)" ;;
    *) _gold=$source _gate=$in ;;
  esac
  awk -v source="$_gold" -v design="$_gate" -v stepped=1 -v registers="$registers" -v clocks="$clocks" \
    -f "$lib/counterexample.awk" "$work/$1-sat.txt" >"$work/counterexample" 2>"$work/first"
  _first=$(sed -n 's/^first = //p' "$work/first")
  _where=''
  [ "$registers" = 0 ] || _where=" in cycle $_first"
  verdict "FAIL: $in does not behave as $source: $_what differ$_where (log in $out); counterexample:"
  { echo "counterexample:"; cat "$work/counterexample"; } >>"$log"
  while IFS= read -r _line; do echo "sim:   $_line" >&2; done <"$work/counterexample"
}

gal_prove() {
  proof_started=$(date +%s)
  registers=$(grep -c '^flop ' "$work/registers")
  clocks=$(sed -n 's/^clock \([^ ]*\) .*/\1/p' "$work/registers" | head -n 1)
  map_start=''
  if is_fuse_map "$source"; then
    gal_map_sides || return
  else
    gal_sides
  fi
  gal_buffer_maps
  # A registered GAL16V8 or GAL20V8 design without an enable of its own.
  held=$(tr -d '\r' <"$in" | sed -n 's/^N PIN \([0-9]*\) (OE held low)\*$/\1/p' | head -n 1)
  [ -z "$held" ] || held="; pin $held held low, as the registered outputs' enable"
  # The values first: where they are equal, a difference of the enables
  # is one of a pin that floats.
  for _way in values enables; do
    case $_way in enables) _what="their output enables" ;; *) _what="their outputs" ;; esac
    gal_miter $_way
    case $? in
      0) eval "how_$_way=\$gal_how" ;;
      1) gal_counterexample $_way "$_what"; return ;;
      *)
        if [ "$gal_problem" = timeout ]; then
          verdict "FAIL: timed out after $limit s (proving $in behaves as $source; log in $out)"
        else
          verdict "FAIL: no proof that $in behaves as $source: $_what: $gal_problem (log in $out)"
        fi
        return ;;
    esac
  done
  if [ "$how_enables" = "$how_values" ]; then
    how="the output enables and the outputs where enabled proved by $how_values"
  else
    how="the output enables proved by $how_enables, the outputs where enabled by $how_values"
  fi
  verdict "PASS: $in behaves as $source ${map_start:+$map_start }($how$held; log in $out)"
}
