# The proof of sim -e, which sources this file after its own: that $in
# (of $kind source, netlist or configuration, read back into $work)
# behaves as $source.  Writes to $log and gives its verdict.
#
# Each side is flattened into a module of its own, gold (the source) and
# gate (the design), and kept as RTLIL; every register starts at 0 unless
# the source gives it an initial value, as on the device, memories are
# made flip-flops and the iCE40's cells are given the models a proof
# reads (models.sh).  Then:
#   1. structural equivalence: the nets the two share by name (the
#      device's flip-flops carry the design's names) are paired; yosys's
#      equiv_simple and equiv_induct must show every pair equal in a
#      cycle when they were equal in the cycles before, and SAT that
#      they are equal in those first cycles from power-up;
#   2. where a pair stays open, a miter of the outputs alone: Berkeley
#      ABC's scorr and pdr, then where they do not prove it, yosys's SAT
#      solver by temporal induction, in the time left.
# A difference in the miter's first cycles comes back as the
# counterexample.

# Cycles the induction of equiv_induct assumes, and proves from power-up.
EQUIV_CYCLES=2
# Cycles of yosys's temporal induction on the miter.
MITER_STEPS=8

# The seconds of the time limit that the proof has left, at least 1.
time_left() {
  _left=$((limit - ($(date +%s) - proof_started)))
  [ "$_left" -ge 1 ] || _left=1
  echo "$_left"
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
  design_yosys "$work/gold-plls.log" "proc; write_json $work/gold-plls.json" ||
    design_failed "$work/gold-plls.log" "$source" "FAIL: the source $source could not be read"
  case $kind in
    source)
      library='' top='' && find_design "$in" "FAIL: $in could not be read"
      design_yosys "$work/gate-plls.log" "proc; write_json $work/gate-plls.json" ||
        design_failed "$work/gate-plls.log" "$in" "FAIL: $in could not be read" ;;
    netlist)
      yosys_file "$in"
      yosys -q -f rtlil -p "hierarchy -check; proc; write_json $work/gate-plls.json" "$yosys_file" >/dev/null 2>&1 ;;
    configuration)
      yosys -q -f verilog -p "$ICE40_CELLS; hierarchy -check; proc; write_json $work/gate-plls.json" \
        "$work/wrapper.v" "$work/device.v" >/dev/null 2>&1 ;;
  esac || die "yosys could not read the PLLs of $in"
  "$flowdata" plls "$work/gold-plls.json" "$work/gate-plls.json" >"$work/plls" 2>"$work/flowdata.err" ||
    die "could not read the PLLs of $in: $(cat "$work/flowdata.err")"
  plls=$(sed -n 's/^plls //p' "$work/plls")
  sed -n 's/^differ //p' "$work/plls" >"$work/pll-differences"
}

# The two sides, as $work/gold.il and $work/gate.il.
proof_sides() {
  # Registers the source leaves without an initial value start at 0,
  # before yosys's opt, which would otherwise make something of the value
  # left open; memories become flip-flops, of which opt drops the words
  # no write reaches (most of a block RAM).
  _side="proc; flatten; techmap -map $work/tristate_map.v; proc; opt_clean
    setattr -set sim_no_init 1 $FLIP_FLOPS %co:+[Q] w:* %i a:init %d
    zinit -all a:sim_no_init %ci:+[Q] $FLIP_FLOPS %i; setattr -unset sim_no_init
    memory -nomap; tee -q -o $work/memories select -count t:\$mem*; memory_map; opt -fast"
  proof_models "$work"
  cp "$lib/tristate_map.v" "$work/tristate_map.v" || die "could not copy the tristate map"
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
      yosys -q -l "$work/gate.log" -f verilog \
        -p "$proof_library; hierarchy -check; $_side; rename -top gate; hierarchy -top gate -purge_lib; write_rtlil $work/gate.il" \
        "$work/wrapper.v" "$work/device.v" >/dev/null 2>&1 ||
        die "yosys could not read back the device of $in$(yosys_reason "$work/gate.log")"
      # The device's nets keep their own names, not the wrapper's
      # instance's, to be paired with the source's.
      awk -f "$lib/unprefix.awk" "$work/gate.il" "$work/gate.il" >"$work/named.il" &&
        mv -f "$work/named.il" "$work/gate.il" ;;
  esac
}

# How the two are clocked: one step a clock cycle, asynchronous resets
# and latches taken as settled at each step, when one input clocks every
# flip-flop on one edge ($stepped); otherwise every clock is an input of
# its own and a step is a change of the inputs.  $registers counts the
# flip-flops and latches of both.
proof_clocks() {
  cat >"$work/clocks.ys" <<EOF
tee -q -o $work/clocks select -list gold/t:\$*dff* gold/t:\$_*DFF* %u %x:+[CLK,C] gold/t:* %d gate/t:\$*dff* gate/t:\$_*DFF* %u %x:+[CLK,C] gate/t:* %d %u
tee -q -o $work/inputs select -list gold/i:*
tee -q -o $work/falling select -count gold/t:\$*dff* r:CLK_POLARITY=1'b0 %i
tee -q -o $work/rising select -count gold/t:\$*dff* r:CLK_POLARITY=1'b1 %i
tee -q -o $work/flops select -count gold/t:\$*dff* gold/t:\$*latch* %u gold/t:\$_*DFF* gold/t:\$_*LATCH* %u %u gate/t:\$*dff* gate/t:\$_*DFF* %u gate/t:\$*latch* gate/t:\$_*LATCH* %u %u %u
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
  registers=$(count flops)
  if [ -n "$stepped" ]; then prepare=async2sync; else prepare=clk2fflogic; fi
}

# 1. Structural equivalence.  Succeeds when every pair is proved (the
# script ends at the first pair left open, equiv_status -assert) and the
# pairs are equal in the first cycles (sat -verify ends it otherwise).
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
  run_limited "$(time_left)" yosys -q -l "$work/equiv.log" -f rtlil -s "$work/equiv.ys" "$work/gold.il" "$work/gate.il" \
    >/dev/null 2>&1 || return 1
  grep -q 'no model found: SUCCESS' "$work/first.txt" 2>/dev/null || return 1
  pairs=$(sed -n 's/^Found \([0-9]*\) \$equiv cells.*/\1/p' "$work/status.txt")
  grep -q 'Of those cells .* are proven and 0 are unproven' "$work/status.txt" || return 1
  {
    echo "structural equivalence: $pairs pairs of nets by name, equal by induction and in the first $EQUIV_CYCLES cycles from power-up:"
    cat "$work/status.txt"
  } >>"$log"
}

# 2. The miter of the outputs, on the AIG made of it with every register
# starting at 0: Berkeley ABC's signal correspondence (scorr: the
# registers that are equal in every state reachable, memory words among
# them, by induction) and property-directed reachability (pdr), which
# settle most designs in a moment; where ABC finds a difference or does
# not close, yosys's SAT solver cycle by cycle from power-up, which gives
# the counterexample.
miter() {
  run_limited "$(time_left)" yosys -q -l "$work/aig.log" -f rtlil -p "
    $prepare
    miter -equiv -flatten gold gate miter
    hierarchy -top miter
    flatten; zinit -all; techmap; opt -fast; dffunmap; setundef -zero; aigmap; opt_clean
    write_aiger -zinit $work/miter.aig
  " "$work/gold.il" "$work/gate.il" >/dev/null 2>&1 &&
    run_limited "$(time_left)" berkeley-abc -c "read_aiger $work/miter.aig; scorr; pdr -T $(time_left)" \
      >"$work/abc.txt" 2>&1
  echo "Berkeley ABC's scorr and pdr:" >>"$log"
  cat "$work/abc.txt" >>"$log" 2>/dev/null
  if [ -n "$timed_out" ]; then
    verdict "FAIL: timed out after $limit s (proving $in behaves as $source; log in $out)"
    return
  fi
  if grep -q 'Property proved' "$work/abc.txt"; then
    passed "proved by Berkeley ABC's scorr and pdr"
    return
  fi
  # Where ABC finds a difference, yosys looks for it cycle by cycle (its
  # base cases alone); otherwise it tries the induction too.
  abc_differs='' only=''
  ! grep -q 'was asserted in frame' "$work/abc.txt" || abc_differs=1 only=-tempinduct-baseonly
  echo "yosys's SAT solver, by temporal induction${only:+, its base cases alone}:" >>"$log"
  run_limited "$(time_left)" yosys -q -l "$work/proof.log" -f rtlil -p "
    $prepare
    miter -equiv -flatten -make_assert -make_outputs -ignore_gold_x gold gate miter
    hierarchy -top miter
    tee -q -o $work/sat.txt sat -prove-asserts -tempinduct $only -set-init-zero -enable_undef -set-def-inputs -show-ports -maxsteps $MITER_STEPS miter
  " "$work/gold.il" "$work/gate.il" >/dev/null 2>&1
  status=$?
  cat "$work/sat.txt" >>"$log" 2>/dev/null
  if grep -q 'model found for base case: FAIL' "$work/sat.txt" 2>/dev/null; then
    counterexample
  elif [ -n "$abc_differs" ]; then
    verdict "FAIL: $in does not behave as $source: Berkeley ABC finds their outputs differ after more than $MITER_STEPS cycles (log in $out)"
  elif [ -n "$timed_out" ]; then
    verdict "FAIL: timed out after $limit s (proving $in behaves as $source; log in $out)"
  elif [ $status -ne 0 ] || [ ! -s "$work/sat.txt" ]; then
    problem=$(sed -n '/ERROR: /{s/^.*ERROR: //;s/\\//g;p;q;}' "$work/proof.log")
    verdict "FAIL: no proof that $in behaves as $source: ${problem:-yosys stopped} (log in $out)"
  elif grep -q 'Induction step proven: SUCCESS' "$work/sat.txt"; then
    length=$(sed -n 's/^\*\* Trying induction with length \([0-9]*\) \*\*$/\1/p' "$work/sat.txt" | tail -n 1)
    if [ "$registers" = 0 ]; then
      how="SAT"
    elif [ -n "$stepped" ]; then
      how="temporal induction over $(counted "$length" cycle cycles)"
    else
      how="temporal induction over $(counted "$length" step steps), each clock an input"
    fi
    passed "proved by yosys: $how"
  else
    verdict "FAIL: no proof that $in behaves as $source: no difference in the first $MITER_STEPS cycles, but neither yosys's induction nor Berkeley ABC closes (log in $out)"
  fi
}

# The verdict PASS, HOW the proof went; what it took the PLLs for.
passed() {
  _boxes=''
  [ -z "$plls" ] || _boxes="; the PLL $plls taken as a box that passes its input clock through, its settings the same in both"
  verdict "PASS: $in behaves as $source ($1$_boxes; log in $out)"
}

# The counterexample of yosys's base case, a line a step: the inputs (no
# clock where a step is a clock cycle), then the outputs of each side.
counterexample() {
  awk -v source="$source" -v design="$in" -v stepped="$stepped" -v registers="$registers" -v clocks="$clocks" \
    -f "$lib/counterexample.awk" "$work/sat.txt" >"$work/counterexample" 2>"$work/first"
  first=$(sed -n 's/^first = //p' "$work/first")
  if [ "$registers" = 0 ]; then where=''; elif [ -n "$stepped" ]; then where=" in cycle $first"; else where=" in step $first"; fi
  verdict "FAIL: $in does not behave as $source: their outputs differ$where (log in $out); counterexample:"
  { echo "counterexample:"; cat "$work/counterexample"; } >>"$log"
  while IFS= read -r line; do echo "sim:   $line" >&2; done <"$work/counterexample"
}

prove() {
  proof_started=$(date +%s)
  latches=$(awk '$1 == "latch" { printf "%s%s", (n++ ? ", " : ""), $2 }' "$work/registers" 2>/dev/null)
  if [ $kind = configuration ] && [ -n "$latches" ]; then
    case $latches in
      *,*) built="the latches $latches as loops" ;;
      *) built="the latch $latches as a loop" ;;
    esac
    verdict "FAIL: no proof of $in: the device builds $built of logic cells, which a proof cannot follow (log in $out)"
    echo "no proof: the latches $latches are loops of logic cells in the device" >>"$log"
    return
  fi
  plls=''
  proof_sides
  pll_settings
  if [ -s "$work/pll-differences" ]; then
    differences=$(cat "$work/pll-differences")
    verdict "FAIL: $in does not behave as $source: their PLLs differ: $differences (log in $out)"
    echo "the PLLs differ: $differences" >>"$log"
    return
  fi
  proof_clocks
  # A memory of the source that the device keeps in block RAM has no
  # words to pair by name: that is for the miter.
  if [ $kind = configuration ] && [ "${gold_memories:-0}" != 0 ] && grep -q '^box ICESTORM_RAM ' "$work/registers"; then
    echo "structural equivalence: the source's memories are block RAM in the device, with nothing to pair by name; the miter of the outputs:" >>"$log"
    miter
    return
  fi
  if structural; then
    passed "proved by yosys: structural equivalence of $pairs pairs of nets"
    return
  fi
  if [ -n "$timed_out" ]; then
    verdict "FAIL: timed out after $limit s (proving $in behaves as $source; log in $out)"
    return
  fi
  echo "structural equivalence left pairs open; the miter of the outputs:" >>"$log"
  miter
}
