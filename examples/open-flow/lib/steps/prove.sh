# The proof of sim -e, which sources this file after its own: that $in
# (of $kind source, netlist or configuration, read back into $work)
# behaves as $source.  Writes to $log and gives its verdict.  The proof
# of a GAL's fuse map (gal_proof.sh) takes its sides' pins, its miter and
# its verdicts from here.
#
# Each side is flattened into a module of its own, gold (the source) and
# gate (the design), and kept as RTLIL; every register starts at 0 unless
# the source gives it an initial value, as on the device, memories are
# made flip-flops and the iCE40's cells are given the models a proof
# reads (models.sh).  Each output or inout pin is what tristate_map.v
# makes of it: whether the design drives it, and its level, which is the
# design's where it drives the pin and, where it floats, the level the
# world outside gives it, an input the two sides share.  So a pin one
# side floats where the other drives it differs, and a pin both float is
# equal; a bit nothing drives floats, as a pin of the device does.  An x
# (a value the design leaves open, a net inside it that nothing drives, a
# read out of range) is a value of its own in each cycle that no prover
# may choose: where it can reach a pin, the sides differ.  A cell that
# has no model (a module without a body, an iCE40 cell the proof does not
# model) ends the proof: no proof, which is no FAIL either.  Then:
#   1. structural equivalence: the nets the two share by name (the
#      device's flip-flops carry the design's names) are paired; yosys's
#      equiv_simple and equiv_induct must show every pair equal in a
#      cycle when they were equal in the cycles before, and SAT that
#      they are equal in those first cycles from power-up;
#   2. where a pair stays open, a miter of the pins alone: Berkeley
#      ABC's scorr and pdr, then where they do not prove it, yosys's SAT
#      solver by temporal induction, in the time left.
# A difference in the miter's first cycles comes back as the
# counterexample, written as a waveform too.

# Cycles the induction of equiv_induct assumes, and proves from power-up.
EQUIV_CYCLES=2
# Cycles of yosys's temporal induction on the miter.
MITER_STEPS=8

# The seconds of the step's time limit that the proof has left, at least
# 1, and whether none is left: the limit covers the whole step, the
# reading of the design and the sides among it.
time_left() { seconds_left; }
time_is_up() {
  [ "$(date +%s)" -ge "${step_deadline:-0}" ]
}

# The yosys commands that make a flat side's pins what the proof compares
# (see tristate_map.v).  iopadmap takes a tristate buffer for a pin's only
# where it drives the port's own wire, so a net a buffer drives goes by
# its port's name first (not by the name of the read-back's pin, say).
proof_pads() {
  echo "simplemap t:\$tribuf; rename -hide t:\$_TBUF_ %co:+[Y] w:* %i; opt_clean
    read_verilog -lib -DPROOF_PAD_CELLS $work/tristate_map.v
    iopadmap -bits -outpad proof_drive A:PAD -toutpad proof_tpad E:A:PAD -tinoutpad proof_tiopad E:Y:A:PAD -inoutpad proof_iopad Y:PAD
    rename -wire -suffix .pad t:proof_*; techmap -map $work/tristate_map.v
    expose -input w:*.pad.ext; expose w:*.pad.en"
}

# The PLLs' settings, source against design: a line of what differs,
# into $work/pll-differences; none when neither has a PLL.
pll_settings() {
  : >"$work/pll-differences"
  set -- "$in"
  while IFS= read -r _file; do set -- "$@" "$(operand "$_file")"; done <"$work/gold-files"
  [ $kind != configuration ] || set -- "$@" "$work/device.v"
  grep -q 'SB_PLL40' "$@" 2>/dev/null || return 0
  find_flowdata
  library='' top='' && find_design "$source" "FAIL: the source $source could not be read"
  design_yosys "$work/gold-plls.log" "proc; opt_clean; write_json $work/gold-plls.json" ||
    design_failed "$work/gold-plls.log" "$source" "FAIL: the source $source could not be read"
  case $kind in
    source)
      library='' top='' && find_design "$in" "FAIL: $in could not be read"
      design_yosys "$work/gate-plls.log" "proc; opt_clean; write_json $work/gate-plls.json" ||
        design_failed "$work/gate-plls.log" "$in" "FAIL: $in could not be read" ;;
    netlist)
      yosys_file "$in"
      yosys -q -f rtlil -p "hierarchy -check; proc; opt_clean; write_json $work/gate-plls.json" "$yosys_file" >/dev/null 2>&1 ;;
    configuration)
      yosys -q -f verilog -p "$ICE40_CELLS; hierarchy -check; proc; opt_clean; write_json $work/gate-plls.json" \
        "$work/wrapper.v" "$work/device.v" >/dev/null 2>&1 ;;
  esac || die "yosys could not read the PLLs of $in"
  "$flowdata" plls "$work/gold-plls.json" "$work/gate-plls.json" >"$work/plls" 2>"$work/flowdata.err" ||
    die "could not read the PLLs of $in: $(cat "$work/flowdata.err")"
  plls=$(sed -n 's/^plls //p' "$work/plls")
  sed -n 's/^differ //p' "$work/plls" >"$work/pll-differences"
}

# proof_side [CLEAN]: the yosys commands that make a side of what a
# design's files read into: flat, CLEAN (opt_clean unless given) run
# after flattening, before anything reads a pin that floats as a
# constant (proc's opt would), its pins made what the proof compares.
# Tristate drivers inside the design are made logic.  Registers left
# without an initial value then start at 0, before yosys's opt, which
# would otherwise make something of the value left open; memories become
# flip-flops, of which opt drops the words no write reaches (most of a
# block RAM).  Last, the branches of a choice that no path can take are
# dropped (opt_muxtree: the x that opt leaves where a flip-flop keeps its
# value, say), and every x left (a read out of range among them) becomes
# a value of its own.
proof_side() {
  echo "proc -noopt; flatten; tribuf -logic; ${1:-opt_clean}
    $(proof_pads)
    setattr -set sim_no_init 1 $FLIP_FLOPS %co:+[Q] w:* %i a:init %d
    zinit -all a:sim_no_init %ci:+[Q] $FLIP_FLOPS %i; setattr -unset sim_no_init
    memory -nomap; tee -q -o $work/memories select -count t:\$mem*; memory_map; opt -fast
    techmap t:\$shiftx; opt -fast; opt_muxtree; setundef -undriven -anyseq; opt_clean"
}

# The two sides, as $work/gold.il and $work/gate.il.
proof_sides() {
  _side=$(proof_side)
  cp "$lib/models/tristate_map.v" "$work/tristate_map.v" || die "could not copy the pins' map"
  proof_models "$work"
  # The top module is found with the iCE40's cells declared alone; the
  # models go in once it is known.
  library='' top='' && find_design "$source" "FAIL: the source $source could not be read"
  [ -z "$library" ] || library=$proof_library
  design_yosys "$work/gold.log" "$_side; rename -top gold; hierarchy -top gold -purge_lib; write_rtlil $work/gold.il" ||
    design_failed "$work/gold.log" "$source" "FAIL: the source $source could not be read"
  cp "$work/design-files" "$work/gold-files"
  gold_memories=$(sed -n 's/^\([0-9]*\) objects.*/\1/p' "$work/memories")
  case $kind in
    source)
      library='' top='' && find_design "$in" "FAIL: $in could not be read"
      [ -z "$library" ] || library=$proof_library
      design_yosys "$work/gate.log" "$_side; rename -top gate; hierarchy -top gate -purge_lib; write_rtlil $work/gate.il" ||
        design_failed "$work/gate.log" "$in" "FAIL: $in could not be read" ;;
    netlist)
      yosys_file "$in"
      yosys -q -l "$work/gate.log" -f rtlil \
        -p "read_verilog -overwrite $work/proof_models.v; hierarchy -check; $_side; rename -top gate; hierarchy -top gate -purge_lib; write_rtlil $work/gate.il" \
        "$yosys_file" >/dev/null 2>&1 || die "yosys could not read the netlist $in$(yosys_reason "$work/gate.log")" ;;
    configuration)
      find_flowdata
      yosys -q -l "$work/gate.log" -f verilog \
        -p "$proof_library; hierarchy -check; $_side; rename -top gate; hierarchy -top gate -purge_lib; write_json $work/device.json" \
        "$work/wrapper.v" "$work/device.v" >/dev/null 2>&1 ||
        die "yosys could not read back the device of $in$(yosys_reason "$work/gate.log")"
      # The device's nets keep their own names, not the wrapper's
      # instance's (inner), to be paired with the source's.
      "$flowdata" unprefix inner "$work/device.json" >"$work/named.json" 2>"$work/flowdata.err" ||
        die "could not name the nets of the device of $in: $(cat "$work/flowdata.err")"
      yosys -q -l "$work/named.log" -p "read_json $work/named.json; write_rtlil $work/gate.il" >/dev/null 2>&1 ||
        die "yosys could not read back the device of $in$(yosys_reason "$work/named.log")" ;;
  esac
}

# How the two are clocked, read from $work/gold.il and $work/gate.il,
# which it writes as one file, $work/sides.il, that the provers read:
# one step a clock cycle, asynchronous resets and latches taken as
# settled at each step, when one input clocks every flip-flop on one edge
# ($stepped); otherwise every clock is an input of its own and a step is
# a change of the inputs.  $registers counts the flip-flops and latches
# of both; $work/boxes-gold and -gate list the cells no model explains.
# A high impedance left inside the logic reads as an x once written out,
# and becomes a value of its own here.
proof_clocks() {
  cat >"$work/clocks.ys" <<EOF
setundef -undriven -anyseq; opt_clean
write_rtlil $work/sides.il
tee -q -o $work/clocks select -list gold/t:\$*dff* gold/t:\$_*DFF* %u %x:+[CLK,C] gold/t:* %d gate/t:\$*dff* gate/t:\$_*DFF* %u %x:+[CLK,C] gate/t:* %d %u
tee -q -o $work/inputs select -list gold/i:*
tee -q -o $work/falling select -count gold/t:\$*dff* r:CLK_POLARITY=1'b0 %i
tee -q -o $work/rising select -count gold/t:\$*dff* r:CLK_POLARITY=1'b1 %i
tee -q -o $work/flops select -count gold/t:\$*dff* gold/t:\$*latch* %u gold/t:\$_*DFF* gold/t:\$_*LATCH* %u %u gate/t:\$*dff* gate/t:\$_*DFF* %u gate/t:\$*latch* gate/t:\$_*LATCH* %u %u %u
tee -q -o $work/boxes-gold dump gold/t:* gold/t:\$* %d
tee -q -o $work/boxes-gate dump gate/t:* gate/t:\$* %d
EOF
  yosys -q -f rtlil -s "$work/clocks.ys" "$work/gold.il" "$work/gate.il" >/dev/null 2>&1 ||
    die "yosys could not read back the two sides of the proof"
  clocks=$(sed -n 's/^ga[a-z]*\///p' "$work/clocks" | sort -u)
  stepped=1
  case $clocks in *"$nl"*) stepped='' ;; esac
  [ -z "$clocks" ] || grep -qxF -e "gold/$clocks" "$work/inputs" || stepped=''
  # "N objects." from select -count.
  count() { sed -n 's/^\([0-9]*\) objects.*/\1/p' "$work/$1"; }
  [ "$(count falling)" = 0 ] || [ "$(count rising)" = 0 ] || stepped=''
  edge=rising
  [ "$(count rising)" != 0 ] || [ "$(count falling)" = 0 ] || edge=falling
  registers=$(count flops)
  if [ -n "$stepped" ]; then prepare=async2sync; else prepare=clk2fflogic; fi
}

# The cells that no model explains, from yosys's dump of each side's
# ($work/boxes-gold, $work/boxes-gate): "the source's TYPE NAME, ...; the
# design's ...", an SB_IO of a kind the proof does not model as such with
# its PIN_TYPE; empty when every cell has a model.
boxes() {
  awk '
    FNR == 1 { side = (FILENAME ~ /gold$/) ? "the source\047s " : "the design\047s " }
    $1 == "cell" {
      type = $2; name = $3; sub(/^\\/, "", type); sub(/^\\/, "", name)
      if (type == "SB_IO_unmodelled") { type = "SB_IO"; sub(/\.unmodelled\.cell$/, "", name) }
      cells[side] = cells[side] (cells[side] == "" ? "" : ", ") type " " name
    }
    $1 == "parameter" && type == "SB_IO" && $2 == "\\PIN_TYPE" {
      pin_type = $3; sub(/^6\047/, "6\047b", pin_type)
      cells[side] = cells[side] " (PIN_TYPE " pin_type ")"
    }
    END {
      gold = "the source\047s "; gate = "the design\047s "
      if (gold in cells) said = gold cells[gold]
      if (gate in cells) said = said (said == "" ? "" : "; ") gate cells[gate]
      print said
    }' "$work/boxes-gold" "$work/boxes-gate"
}

# What a prover that the time limit stopped was doing, from its LOG, for
# $log: the step it was in (yosys's last "Executing" line) and the end of
# what it said.
stopped_said() {
  echo "stopped at the time limit$(sed -n 's/^[0-9.]* Executing \(.*\)\.$/, in its step \1/p' "$1" 2>/dev/null | tail -n 1); what it said last:"
  grep -v '^$' "$1" 2>/dev/null | tail -n 12
}

# ran_out PROVER: PROVER ran out of the time it had, after those before.
ran_out() {
  case $ran_out in
    '') ran_out=$1 ;;
    *" and "*) ran_out="$(echo "$ran_out" | sed 's/ and /, /') and $1" ;;
    *) ran_out="$ran_out and $1" ;;
  esac
}

# 1. Structural equivalence, in at most half the time limit.  Succeeds
# when every pair is proved (the script ends at the first pair left
# open, equiv_status -assert) and the pairs are equal in the first cycles
# (sat -verify ends it otherwise).
structural() {
  cat >"$work/equiv.ys" <<EOF
$prepare
splitnets
design -save split
equiv_make gold gate equiv
hierarchy -top equiv
equiv_simple
equiv_induct -seq $EQUIV_CYCLES
tee -q -o $work/status.txt equiv_status -assert
design -load split
expose -shared gold gate
miter -equiv -flatten -make_assert gold gate first
hierarchy -top first
tee -q -o $work/first.txt sat -verify -seq $EQUIV_CYCLES -prove-asserts -set-init-zero -set-def-inputs first
EOF
  _share=$(time_left)
  [ "$_share" -le $(((limit + 1) / 2)) ] || _share=$(((limit + 1) / 2))
  run_limited "$_share" yosys -q -l "$work/equiv.log" -f rtlil -s "$work/equiv.ys" "$work/sides.il" >/dev/null 2>&1
  _status=$?
  {
    echo "yosys's equiv_simple and equiv_induct, on the nets the two share by name:"
    if [ -n "$timed_out" ]; then
      stopped_said "$work/equiv.log"
    else
      cat "$work/status.txt" 2>/dev/null
      if [ -s "$work/first.txt" ]; then
        echo "yosys's SAT solver, the pairs in the first $EQUIV_CYCLES cycles from power-up:"
        grep -e 'SUCCESS' -e 'FAIL' "$work/first.txt"
      fi
    fi
  } >>"$log"
  if [ -n "$timed_out" ]; then
    case $(sed -n 's/^[0-9.]* Executing \([A-Z_]*\) pass.*/\1/p' "$work/equiv.log" | tail -n 1) in
      EQUIV_INDUCT) ran_out "yosys's equiv_induct" ;;
      SAT) ran_out "yosys's SAT solver (the pairs' first cycles)" ;;
      *) ran_out "yosys's equiv_simple" ;;
    esac
    return 1
  fi
  [ $_status -eq 0 ] || return 1
  grep -q 'no model found: SUCCESS' "$work/first.txt" 2>/dev/null || return 1
  pairs=$(sed -n 's/^Found \([0-9]*\) \$equiv cells.*/\1/p' "$work/status.txt")
  grep -q 'Of those cells .* are proven and 0 are unproven' "$work/status.txt"
}

# 2. The miter of the pins, on the AIG made of it with every register
# starting at 0: Berkeley ABC's signal correspondence (scorr: the
# registers that are equal in every state reachable, memory words among
# them, by induction) and property-directed reachability (pdr), which
# settle most designs in a moment; where ABC finds a difference or does
# not close, yosys's SAT solver cycle by cycle from power-up, which gives
# the counterexample.  Each has the time the one before left it; pdr
# stops itself a second before the limit, to say how far it got.  Gives
# the verdict.
miter() {
  if time_is_up; then
    no_proof "${ran_out:-yosys} ran out of its $limit s"
    return
  fi
  run_limited "$(time_left)" yosys -q -l "$work/aig.log" -f rtlil -p "
    $prepare
    miter -equiv -flatten gold gate miter
    hierarchy -top miter
    flatten; zinit -all; techmap; opt -fast; dffunmap; setundef -undriven -anyseq; aigmap; opt_clean
    write_aiger -zinit $work/miter.aig
  " "$work/sides.il" >/dev/null 2>&1
  _status=$?
  if [ -n "$timed_out" ]; then
    ran_out "yosys, making the miter"
    no_proof "$ran_out ran out of its $limit s"
    return
  fi
  if [ $_status -ne 0 ]; then
    no_proof "yosys could not make the miter$(yosys_reason "$work/aig.log")"
    return
  fi
  _pdr=$(($(time_left) - 1))
  [ "$_pdr" -ge 1 ] || _pdr=1
  run_limited "$(time_left)" stdbuf -oL berkeley-abc -c "read_aiger $work/miter.aig; scorr; pdr -T $_pdr" \
    >"$work/abc.txt" 2>&1
  {
    echo "Berkeley ABC's scorr and pdr:"
    if [ -n "$timed_out" ]; then stopped_said "$work/abc.txt"; else cat "$work/abc.txt"; fi
  } >>"$log"
  if grep -q 'Property proved' "$work/abc.txt"; then
    passed "Berkeley ABC's scorr and pdr"
    return
  fi
  # Where ABC finds a difference, yosys looks for it cycle by cycle (its
  # base cases alone); otherwise it tries the induction too.
  abc_differs='' only=''
  ! grep -q 'was asserted in frame' "$work/abc.txt" || abc_differs=1 only=-tempinduct-baseonly
  if [ -n "$timed_out" ] || { [ -z "$abc_differs" ] && grep -qi 'timeout' "$work/abc.txt"; }; then
    ran_out "Berkeley ABC"
  fi
  if time_is_up; then
    if [ -n "$abc_differs" ]; then
      differs "Berkeley ABC finds their outputs differ; the time limit of $limit s leaves none to show where"
    else
      no_proof "$ran_out ran out of its $limit s"
    fi
    return
  fi
  run_limited "$(time_left)" yosys -q -l "$work/proof.log" -f rtlil -p "
    $prepare
    miter -equiv -flatten -make_assert -make_outputs gold gate miter
    hierarchy -top miter
    tee -q -o $work/sat.txt sat -prove-asserts -tempinduct $only -set-init-zero -set-def-inputs -show-ports -maxsteps $MITER_STEPS miter
  " "$work/sides.il" >/dev/null 2>&1
  _status=$?
  {
    echo "yosys's SAT solver, by temporal induction${only:+, its base cases alone}:"
    if [ -n "$timed_out" ]; then stopped_said "$work/proof.log"; else cat "$work/sat.txt" 2>/dev/null; fi
  } >>"$log"
  [ -z "$timed_out" ] || ran_out "yosys's SAT solver"
  if grep -q 'model found for base case: FAIL' "$work/sat.txt" 2>/dev/null; then
    counterexample
  elif [ -n "$abc_differs" ]; then
    if [ -n "$timed_out" ]; then
      differs "Berkeley ABC finds their outputs differ; yosys's SAT solver, looking for the cycles up to it, ran out of the $limit s"
    else
      differs "Berkeley ABC finds their outputs differ after more than $MITER_STEPS cycles"
    fi
  elif [ -n "$timed_out" ]; then
    no_proof "$ran_out ran out of its $limit s"
  elif [ $_status -ne 0 ] || [ ! -s "$work/sat.txt" ]; then
    no_proof "$(yosys_reason "$work/proof.log" | sed 's/^: //')"
  elif grep -q 'Induction step proven: SUCCESS' "$work/sat.txt"; then
    _length=$(sed -n 's/^\*\* Trying induction with length \([0-9]*\) \*\*$/\1/p' "$work/sat.txt" | tail -n 1)
    if [ "$registers" = 0 ]; then
      passed "yosys's SAT solver"
    elif [ -n "$stepped" ]; then
      passed "yosys's temporal induction over $(counted "$_length" cycle cycles)"
    else
      passed "yosys's temporal induction over $(counted "$_length" step steps), each clock an input"
    fi
  elif [ -n "$ran_out" ]; then
    no_proof "$ran_out ran out of its $limit s, and yosys's induction does not close in $MITER_STEPS cycles"
  else
    no_proof "no difference in the first $MITER_STEPS cycles, but neither yosys's induction nor Berkeley ABC closes"
  fi
}

# The verdict PASS, proved by WHOM; what it took the PLLs for.
passed() {
  _boxes=''
  [ -z "$plls" ] || _boxes="; the PLL $plls taken as a box that passes its input clock through, its settings the same in both"
  if [ "${device_kind:-}" = gal ] && [ $kind = configuration ]; then
    verdict "PASS: $in behaves as $source (the output enables and the outputs where enabled proved by $1$held; log in $out)"
  else
    verdict "PASS: $in behaves as $source (proved by $1$_boxes; log in $out)"
  fi
}

# The verdict without one either way: no proof, and WHY.
no_proof() {
  verdict "no proof that $in behaves as $source: ${1:-yosys stopped} (log in $out)"
  printf '%s\n' "no proof: ${1:-yosys stopped}" >>"$log"
}

# The verdict FAIL for a difference shown by WHAT, without a counterexample.
differs() {
  verdict "FAIL: $in does not behave as $source: $1 (log in $out)"
}

# The counterexample of yosys's base case, a line a step: the inputs (no
# clock where a step is a clock cycle) and the outside's level of a pin
# either side floats, then each side's pins (z where one floats); as a
# waveform too, into $cex_vcd.
counterexample() {
  # The files' and the clock's names go through the environment, which
  # awk takes as they are.
  source_name=$source design_name=$in clock_name=$clocks awk -v stepped="$stepped" -v registers="$registers" \
    -v edge="$edge" -v vcd="$work/counterexample.vcd" -f "$lib/messages/counterexample.awk" "$work/sat.txt" >"$work/counterexample" 2>"$work/first"
  _first=$(sed -n 's/^first = //p' "$work/first")
  if [ "$registers" = 0 ]; then _where=''; elif [ -n "$stepped" ]; then _where=" in cycle $_first"; else _where=" in step $_first"; fi
  _waveform=''
  ! keep_waveform "$work/counterexample.vcd" "$cex_vcd" || _waveform=", the counterexample's waveform in $cex_vcd"
  verdict "FAIL: $in does not behave as $source: their outputs differ$_where (log in $out$_waveform); counterexample:"
  { echo "counterexample:"; cat "$work/counterexample"; } >>"$log"
  # Each line whole, however many pins it shows, its control bytes shown.
  _most=$MOST_SHOWN MOST_SHOWN=1000000
  sed 's/^/sim:   /' "$work/counterexample" | shown >&2
  MOST_SHOWN=$_most
}

prove() {
  ran_out=''
  latches=$(awk '$1 == "latch" { printf "%s%s", (n++ ? ", " : ""), $2 }' "$work/registers" 2>/dev/null)
  if [ $kind = configuration ] && [ -n "$latches" ]; then
    case $latches in
      *,*) built="the latches $latches as loops" ;;
      *) built="the latch $latches as a loop" ;;
    esac
    verdict "no proof of $in: the device builds $built of logic cells, which a proof cannot follow (log in $out)"
    printf '%s\n' "no proof: the latches $latches are loops of logic cells in the device" >>"$log"
    return
  fi
  plls=''
  proof_sides
  pll_settings
  if [ -s "$work/pll-differences" ]; then
    differences=$(cat "$work/pll-differences")
    verdict "FAIL: $in does not behave as $source: their PLLs differ: $differences (log in $out)"
    printf '%s\n' "the PLLs differ: $differences" >>"$log"
    return
  fi
  proof_clocks
  _boxes=$(boxes)
  if [ -n "$_boxes" ]; then
    no_proof "the proof has no model of $_boxes"
    return
  fi
  if time_is_up; then
    no_proof "yosys, reading the two sides, ran out of its $limit s"
    return
  fi
  # A memory of the source that the device keeps in block RAM has no
  # words to pair by name: that is for the miter.
  if [ $kind = configuration ] && [ "${gold_memories:-0}" != 0 ] && grep -q '^box ICESTORM_RAM ' "$work/registers"; then
    echo "structural equivalence: the source's memories are block RAM in the device, with nothing to pair by name; the miter of the outputs:" >>"$log"
    miter
    return
  fi
  if structural; then
    passed "yosys: structural equivalence of $pairs pairs of nets"
    return
  fi
  echo "structural equivalence left pairs open; the miter of the outputs:" >>"$log"
  miter
}
