# jm's device ice40: an iCE40 HX1K in its TQ144 package, the part of the
# iCEstick board.  jm sources this file after common.sh and netlist.sh,
# having read its options ($in, $out, $pins, $frequency, $collapse,
# $limit), made $work, checked the netlist and written its ports to
# $work/ports and the bits the pin file leaves without a pin to $free.
#
# yosys synthesises the netlist for the iCE40 (synth_ice40), the iCE40
# cells a design instantiates (a PLL, I/O cells, block RAM, global
# buffers) kept as they are, nextpnr-ice40 places and routes it with the
# pins of the pin file and a target clock frequency, icepack makes the
# binary image.  jm reports each clock's Fmax from nextpnr, or for logic
# without flip-flops the longest path from icetime.  The output is the
# device configuration in icestorm's text form; the binary image, for
# iceprog, goes beside it with the extension bin.  With -e, jm writes the
# equation listing of equations.sh instead.

. "$lib/steps/equations.sh"
. "$lib/steps/models.sh"

# The listing is of the netlist, before any device: it has no pins.
device_listing() {
  [ -z "$pins" ] || die "-p names pins for the device; an equation listing (-e, -m) has none"
  [ -z "$frequency" ] || die "-f sets the clock for the device; an equation listing (-e, -m) has none"
  list_equations "$in" "$out" "$collapse"
}

# The chip database of the HX1K, where the icestorm packages put it.
ice40_chipdb() {
  for _dir in /usr/share/fpga-icestorm/chipdb /usr/local/share/icebox /usr/share/icebox; do
    [ -f "$_dir/chipdb-1k.txt" ] && { echo "$_dir/chipdb-1k.txt"; return; }
  done
  die "the iCE40 chip database is not installed; install it with: apt-get install --no-install-recommends fpga-icestorm-chipdb"
}

# What holds state in the netlist: what the iCE40 cannot build is
# refused, the latches are named in $latches, $clocked is set where
# flip-flops have a clock, and $pll_pads holds the sites of the pads its
# PLLs take (see ice40_pll_pads).
ice40_registers() {
  netlist_registers "$in" "$work/registers"
  # Read in one pass: the first cell of no known kind, whether a
  # flip-flop has no clock, the loads and the latches, a line each.
  awk '$1 == "cell" && cell == "" { cell = $2 }
    $1 == "unclocked" { unclocked = 1 }
    $1 == "load" { loads = loads (loads == "" ? "" : ", ") $2 }
    $1 == "latch" { latches = latches (latches == "" ? "" : ", ") $2 }
    $1 == "clock" { clocked = 1 }
    $1 == "box" && $2 ~ /^SB_PLL40_(CORE|2F_CORE)$/ { one = 1 }
    $1 == "box" && $2 ~ /^SB_PLL40_2/ { two = 1 }
    END {
      print cell; print unclocked; print loads; print latches; print clocked
      printf "%s%s\n", (one ? "6/0/1 " : ""), (two ? "7/0/0" : "")
    }' "$work/registers" >"$work/state" || exit 1
  {
    IFS= read -r _cell
    read -r _unclocked
    IFS= read -r _loads
    IFS= read -r latches
    read -r clocked
    read -r pll_pads
  } <"$work/state"
  [ -z "$_cell" ] || die "$in holds a cell of type $_cell, which is no gate, flip-flop, latch, memory or cell of the iCE40"
  [ -z "$_unclocked" ] || die "$in has a flip-flop without a clock, which no device can build"
  [ -z "$_loads" ] ||
    die "$in has flip-flops with an asynchronous load of a value that is not constant ($_loads), which the iCE40 cannot build"
}

# nextpnr-ice40 cannot read a port bit whose index is below 0: such a
# port goes to it as single bits, s[-4] as s_neg_4 and s[2] as s_2, their
# offsets taken out of the JSON (flowdata unoffset).  Writes to
# $work/split.ys the yosys commands that do it and to $work/given the
# names given ("s[-4] s_neg_4").
ice40_given_names() {
  : >"$work/split.ys"
  : >"$work/given"
  awk '$1 == "port" && $4 ~ /-[0-9]/ { print $3 }' "$work/ports" >"$work/negative"
  [ -s "$work/negative" ] || return 0
  case $top in '' | [!A-Za-z_]* | *[!A-Za-z0-9_]*) die "$in has ports indexed below 0, which nextpnr-ice40 reads only in a module named plainly (letters, digits, _)" ;; esac
  while IFS= read -r _port; do
    case $_port in
      [!A-Za-z_]* | *[!A-Za-z0-9_]*) die "the port $_port of $in is indexed below 0, which nextpnr-ice40 reads only for a port named plainly (letters, digits, _)" ;;
    esac
    echo "splitnets -ports w:$_port" >>"$work/split.ys"
  done <"$work/negative"
  echo "cd $top" >>"$work/split.ys"
  awk -f "$lib/text/given_names.awk" "$work/negative" "$work/ports" >"$work/given"
  awk '{ print "rename", $1, $2 }' "$work/given" >>"$work/split.ys"
  echo "cd .." >>"$work/split.ys"
}

# The pin file with the given names, for nextpnr.
ice40_pin_file() {
  awk -f "$lib/text/given_pins.awk" "$work/given" "$pins" >"$work/pins.pcf"
}

# yosys's failure inside synth_ice40 (its status $1): an assertion or a
# crash is yosys's own fault, said as such; anything else is the design's.
ice40_synthesis_failed() {
  _reason=$(sed -n '/ERROR: /{s/^.*ERROR: //;p;q;}' "$work/synth.log")
  case $_reason in
    Assert*) die "yosys failed inside synth_ice40 (an internal error of yosys: $_reason)" ;;
  esac
  [ "$1" -le 128 ] ||
    die "yosys failed inside synth_ice40 (an internal error of yosys: it ended on signal $(($1 - 128))${_reason:+, after $_reason})"
  [ -z "$_reason" ] || say "$_reason"
  die "synthesis of $in for the iCE40 failed"
}

# Two steps of synth_ice40 as yosys 0.23 has them, which jm runs itself.
# Its first (begin) reads the iCE40's cells, as a library, and then the
# timing of each (specify blocks), which only a timing-driven mapping of
# yosys's own reads: without it the rest takes a tenth of a second less.
# Its step of the block RAM (map_ram): memory_libmap chooses the memories
# that go into block RAM, which the map makes cells of the iCE40, and
# ice40_braminit gives them their contents.  The map is yosys's, with the
# slices of a RAM's contents written out (bram_map.awk): yosys elaborates
# it in a third of the time.
ICE40_BEGIN='read_verilog -D ICE40_HX -lib +/ice40/cells_sim.v; hierarchy -check -auto-top; proc'
ICE40_CHOOSE_RAMS='memory_libmap -lib +/ice40/brams.txt -lib +/ice40/spram.txt -no-auto-huge'
ICE40_MAP_RAMS='techmap -map +/ice40/brams_map.v -map +/ice40/spram_map.v'

# ICE40_MAP_RAMS with the map of the block RAM written out, into
# $map_rams.
ice40_ram_map() {
  yosys_share
  awk -f "$lib/text/bram_map.awk" "$_share/ice40/brams_map.v" >"$work/brams_map.v" ||
    die "could not read yosys's map of the iCE40's block RAM ($_share/ice40/brams_map.v)"
  map_rams="${ICE40_MAP_RAMS%%+/ice40/brams_map.v*}$work/brams_map.v${ICE40_MAP_RAMS#*+/ice40/brams_map.v}"
}

# Synthesis for the iCE40 into $work/design.json: the netlist goes to
# yosys as a file argument, not inside its script, so no file name is
# read as a yosys command.  Every flip-flop starts at 0, as the iCE40's
# do (one the netlist starts at 1 is inverted round).  The iCE40 has no
# latches: yosys builds each one as a loop of logic cells.  The map of
# the block RAM takes yosys some time to read: a netlist without
# memories passes it by, and one whose memories are all read alone
# (tables) has the synthesis stop where memory_libmap has chosen where
# they go, to go on in a second run of yosys with the map only where one
# went into block RAM.  A memory that is written mostly goes there: such
# a netlist has the map at once.
ice40_synthesise() {
  {
    echo "hierarchy -auto-top"
    echo "zinit -all $FLIP_FLOPS"
    while IFS= read -r _line; do printf '%s\n' "$_line"; done <"$work/split.ys"
    echo "$ICE40_BEGIN"
  } >"$work/synth.ys"
  _memories=$("$flowdata" memories "$work/netlist.json") || die "could not read the netlist $in"
  _rest="ice40_braminit; synth_ice40 -run map_ffram: -json $work/design.json"
  case $_memories in
    "0 0") echo "synth_ice40 -run flatten:map_ram; $_rest" >>"$work/synth.ys" ;;
    *" 0")
      ice40_ram_map
      {
        echo "synth_ice40 -run flatten:map_ram"
        echo "$ICE40_CHOOSE_RAMS"
        echo "tee -q -o $work/rams select -count t:\$__ICE40_RAM4K_ t:\$__ICE40_SPRAM_"
        echo "write_rtlil $work/chosen.il"
      } >>"$work/synth.ys" ;;
    *)
      ice40_ram_map
      echo "synth_ice40 -run flatten:map_ram; $ICE40_CHOOSE_RAMS; $map_rams; $_rest" >>"$work/synth.ys" ;;
  esac
  yosys_file "$in"
  yosys -q -l "$work/synth.log" -f rtlil -s "$work/synth.ys" "$yosys_file" >/dev/null 2>&1 || ice40_synthesis_failed $?
  if [ -f "$work/chosen.il" ]; then
    [ "$(sed -n 's/^\([0-9]*\) objects.*/\1/p' "$work/rams")" = 0 ] || _rest="$map_rams; $_rest"
    # The second run's log goes on from the first's.
    yosys -q -l "$work/mapped.log" -f rtlil -p "$_rest" "$work/chosen.il" >/dev/null 2>&1
    _status=$?
    cat "$work/mapped.log" >>"$work/synth.log" 2>/dev/null
    [ $_status -eq 0 ] || ice40_synthesis_failed $_status
  fi
  [ -s "$work/given" ] || return 0
  "$flowdata" unoffset "$work/design.json" "$work/given" >"$work/given.json" 2>"$work/flowdata.err" &&
    mv -f "$work/given.json" "$work/design.json" ||
    die "could not write the design for nextpnr-ice40: $(cat "$work/flowdata.err")"
}

# The memories that synth_ice40 built of flip-flops and logic cells, not
# block RAM (yosys's log names them), each said with why: the block RAM
# reads one address on a clock edge, into a register of its own, and
# writes one.
ice40_memories_said() {
  sed -n 's/^using FF mapping for memory //p' "$work/synth.log" | sort -u >"$work/ff-memories"
  [ -s "$work/ff-memories" ] || return 0
  yosys_file "$in"
  yosys -q -f rtlil -p "hierarchy -auto-top
    tee -q -o $work/many-ports select -list t:\$mem_v2 r:RD_PORTS>1 r:WR_PORTS>1 %u %i
    tee -q -o $work/unclocked select -list t:\$mem_v2 r:RD_CLK_ENABLE<1 %i" "$yosys_file" >/dev/null 2>&1
  while IFS= read -r _memory; do
    _cell=${_memory%%.*}/${_memory#*.}
    if grep -qxF -e "$_cell" "$work/many-ports" 2>/dev/null; then
      _why="it is read or written at more than one address at once, and block RAM reads at one and writes at one"
    elif grep -qxF -e "$_cell" "$work/unclocked" 2>/dev/null; then
      _why="it is read without a clock, and block RAM is read on a clock edge (a read register with an asynchronous reset and a clear of its own stays apart from the memory)"
    else
      _why="yosys finds logic cheaper for it than a block RAM of 4 kbit"
    fi
    say "the memory ${_memory#*.} is built of flip-flops and logic cells, not block RAM: $_why"
  done <"$work/ff-memories"
}

# The cells the design needs and the device offers, from nextpnr's
# report ($work/report.json): $cells, $cells_max, $io_cells, $rams,
# $rams_max.
ice40_cells_used() {
  "$flowdata" used "$work/report.json" >"$work/cells" 2>"$work/flowdata.err" ||
    die "could not read nextpnr-ice40's report: $(cat "$work/flowdata.err")"
  read -r cells cells_max io_cells rams rams_max <"$work/cells"
}

# The TQ144 package's pins, the chip database's table of them alone (its
# lines to the section after it, read once), into $work/pins-table, and
# how many there are into $package_pins.
ice40_pin_table() {
  package_pins=$(awk -v table="$work/pins-table" '/^\.pins tq144/ { on = 1; print > table; next }
    on && /^\./ { exit } on { print > table; if (NF) pins++ } END { print pins + 0 }' "$chipdb") ||
    die "could not read the chip database $chipdb"
}

# Placing and routing with nextpnr-ice40, latches' loops left out of the
# timing; says what the design uses, or why it could not be placed.
ice40_place() {
  set -- --hx1k --package tq144 --top "$top" --json "$work/design.json" \
    --asc "$work/placed.asc" --write "$work/routed.json" --report "$work/report.json" \
    -l "$work/pnr.log" -q --freq "$frequency" --timing-allow-fail
  if [ -n "$pins" ]; then
    ice40_pin_file
    set -- "$@" --pcf "$work/pins.pcf" --pcf-allow-unconstrained
  fi
  [ -z "$latches" ] || set -- "$@" --ignore-loops
  run_limited "$(seconds_left)" nextpnr-ice40 "$@" 2>"$work/pnr.err"
  _status=$?
  [ -z "$timed_out" ] ||
    die "nextpnr-ice40 did not place and route $in within its $limit s (jm -t SECONDS gives it more)"
  if [ $_status -ne 0 ]; then
    # nextpnr ends on an error of the design by an uncaught exception,
    # after its ERROR line; without one, the exception is its own fault.
    _reason=$(sed -n 's/^ERROR: //p' "$work/pnr.err" | head -n 1)
    if [ -z "$_reason" ]; then
      _crash=$(sed -n 's/^ *what(): *//p' "$work/pnr.err" | tail -n 1)
      die "nextpnr-ice40 failed on $in (an internal error of nextpnr-ice40: ${_crash:-it ended with status $_status})"
    fi
    # nextpnr writes its report only when it ends well; one of the packing
    # alone tells what the design needs.
    run_limited "$limit" nextpnr-ice40 --hx1k --package tq144 --top "$top" --json "$work/design.json" \
      --pack-only --report "$work/report.json" -q >/dev/null 2>&1
    if [ -s "$work/report.json" ]; then
      ice40_cells_used
      [ "$cells" -le "$cells_max" ] ||
        die "$in does not fit the iCE40 HX1K: it needs $cells logic cells (LUTs), the device has $cells_max"
      [ "$io_cells" -le "$package_pins" ] ||
        die "$in does not fit the iCE40 HX1K: it needs $io_cells I/O pins, the TQ144 package has $package_pins"
      [ "$rams" -le "$rams_max" ] ||
        die "$in does not fit the iCE40 HX1K: it needs $rams blocks of RAM, the device has $rams_max"
    fi
    die "nextpnr-ice40 could not place and route $in: $_reason"
  fi
  ice40_cells_used
  _used="$cells of the $cells_max logic cells (LUTs) and $io_cells of the $package_pins I/O pins"
  [ "$rams" -eq 0 ] || _used="$_used, $rams of the $rams_max blocks of RAM (4 kbit each)"
  say "$in uses $_used"
}

# The sites of the pads the HX1K's PLL brings its clocks in through,
# which icebox_vlog leaves out of what it reads back: the first output's
# (6/0/1) where the PLL takes its clock from the logic, the second's
# (7/0/0) for a PLL of two outputs; a PLL that takes its clock from a pad
# reads it there.
ice40_pll_pads() { printf '%s' "$pll_pads"; }

# Where each port bit went ($work/record), and the design's names of the
# flip-flops and of its PLL and RAM ($work/routed), for reading the
# device back; says which pins nextpnr chose, and where that leaves a
# clock, and what the part builds that a read-back will not show as it
# is: a pin on a pad a PLL's clock comes in through, latches as loops.
ice40_record() {
  "$flowdata" placed "$work/routed.json" >"$work/routed" 2>"$work/flowdata.err" ||
    die "could not read the design nextpnr-ice40 placed: $(cat "$work/flowdata.err")"
  awk -f "$lib/text/ice40_pins.awk" "$work/pins-table" "$work/routed" "$work/given" "$work/ports" >"$work/record"
  _unplaced=$(awk '$1 != "top" && $1 != "port" && $3 == "-" { printf " %s", $2 }' "$work/record")
  [ -z "$_unplaced" ] || die "could not find in nextpnr-ice40's result the pins of$_unplaced"
  if [ -z "$free" ]; then
    :
  elif [ -n "$pins" ]; then
    say "nextpnr-ice40 chooses the pins that $pins leaves out"
  else
    say "no pin file ($(with_extension "$in" pcf) is not there): nextpnr-ice40 chooses every pin"
  fi
  awk -v free="${free:+ $free }" -v pads="$(ice40_pll_pads)" -f "$lib/text/ice40_pins_said.awk" \
    "$work/pins-table" "$work/registers" "$work/record" >"$work/pins-said"
  sed -n 's/^chosen //p' "$work/pins-said" >"$work/chosen"
  [ ! -s "$work/chosen" ] || ice40_chosen_pins
  sed '/^chosen /d' "$work/pins-said" | while IFS= read -r _line; do say "$_line"; done
  case $latches in
    '') ;;
    *,*) say "the iCE40 has no latches: $latches kept as loops of logic cells, left out of the timing" ;;
    *) say "the iCE40 has no latches: $latches kept as a loop of logic cells, left out of the timing" ;;
  esac
}

# Where a chosen pin's list is cut, in lines of the message.
MOST_PIN_LINES=3

# The pins nextpnr chose ($work/chosen: "BIT PIN" lines), said in a few
# lines, and every pin of the design written as a pin file beside the
# configuration ($pins_chosen), for the user to edit and keep.
ice40_chosen_pins() {
  _count=$(grep -c . "$work/chosen")
  awk -v most=$MOST_PIN_LINES -v count="$_count" '
    {
      item = $1 " " $2
      if (line != "" && length(line) + length(item) > 64) {
        if (++lines == most) { rest = NR; exit }
        print line ","
        line = ""
      }
      line = line (line == "" ? "" : ", ") item
    }
    END { print line (rest ? ", and " (count - rest + 1) " more" : "") }' "$work/chosen" >"$work/chosen-said"
  say "nextpnr-ice40 chose the pins of $(counted "$_count" "port bit" "port bits"):"
  while IFS= read -r _line; do say "  $_line"; done <"$work/chosen-said"
  if [ -z "$pins_chosen" ]; then
    say "those pins are not written to $(beside "$out" _pins.pcf): it is the pin file of this run"
    return
  fi
  {
    printf '%s\n' "# Pins of the design $top on the iCE40 HX1K (TQ144 package) as jm placed" \
      "# it; nextpnr-ice40 chose those marked so.  Edit it and give it to jm with -p," \
      "# or keep it named as the netlist with .pcf, which jm reads, and jm places the" \
      "# pins there again."
    awk 'FILENAME == ARGV[1] { chosen[$1] = 1; next }
      $1 == "input" || $1 == "output" || $1 == "inout" {
        print "set_io", $2, $3 (($2 in chosen) ? "  # chosen by nextpnr-ice40" : "") }' "$work/chosen" "$work/record"
  } >"$work/chosen.pcf"
  keep "$work/chosen.pcf" "$pins_chosen"
  say "every pin written to $pins_chosen: edit it and give it to jm with -p, or keep it as $(with_extension "$in" pcf)"
}

# Timing, from nextpnr's report: the Fmax of each clock against the
# target, which a miss fails; for latches without flip-flops, the longest
# path outside their loops (icetime, for logic alone, comes after
# packing).
ice40_timing() {
  "$flowdata" fmax "$work/report.json" >"$work/fmax" 2>"$work/flowdata.err" ||
    die "could not read nextpnr-ice40's report: $(cat "$work/flowdata.err")"
  if [ -n "$clocked" ]; then
    while read -r _clock _fmax _verdict _target; do
      [ "$_verdict" = PASS ] ||
        die "the clock $_clock reaches $_fmax MHz, short of the target $_target MHz (-f): lower the target or shorten the logic between its flip-flops"
      say "clock $_clock: Fmax $_fmax MHz, target $_target MHz"
    done <"$work/fmax"
    # A clock whose flip-flops no logic joins has no Fmax.
    awk 'FILENAME == ARGV[1] { timed[$1] = 1; next } $1 == "clock" && !($4 in timed) { print $4 }' \
      "$work/fmax" "$work/registers" | while read -r _clock; do
      say "clock $_clock: no path from flip-flop to flip-flop to time"
    done
  elif [ -n "$latches" ]; then
    _delay=$("$flowdata" path "$work/report.json")
    if [ -n "$_delay" ]; then
      say "longest path outside the loops $_delay, by nextpnr-ice40"
    else
      say "every path runs through a latch's loop: no timing figure"
    fi
  fi
}

# The configuration: nextpnr's text form with its comment replaced by
# jm's record, for reading the device back (sim, testv).  icepack keeps
# the comment in the binary image; the text written is what icepack reads
# back from that image, so the two files hold the same configuration.
# For logic alone, icetime's longest path.
ice40_pack() {
  {
    echo ".comment"
    echo "iCE40 HX1K configuration (TQ144 package) of the design $top, made by jm"
    echo "with yosys, nextpnr-ice40 and icepack.  For reading the device back: its"
    echo "ports with their ranges, each port bit with its direction and package"
    echo "pin, its clocks and latches, the design's names of the flip-flops of"
    echo "its logic cells (x y cell name) and of its PLL and RAM (type name x y):"
    awk 'FILENAME == ARGV[2] && !/^(clock|latch) / || FILENAME == ARGV[3] && !/^(flop|box) / { next }
      FILENAME == ARGV[4] && /^\.comment/ { skip = 1; next } /^\./ { skip = 0 } !skip' \
      "$work/record" "$work/registers" "$work/routed" "$work/placed.asc"
  } >"$work/config.asc" || exit 1
  icepack "$work/config.asc" "$work/image.bin" 2>"$work/pack.err" ||
    die "icepack could not pack the configuration of $in: $(tail -n 1 "$work/pack.err")"
  icepack -u "$work/image.bin" "$work/config.txt" 2>"$work/pack.err" ||
    die "icepack could not read back the binary image of $in: $(tail -n 1 "$work/pack.err")"
  if [ -z "$clocked" ] && [ -z "$latches" ]; then
    icetime -d hx1k -t "$work/config.txt" >"$work/time.txt" 2>&1
    _delay=$(sed -n 's/^Total path delay: //p' "$work/time.txt")
    if [ -n "$_delay" ]; then
      say "longest path $_delay, by icetime"
    elif grep -q 'contains no paths' "$work/time.txt"; then
      # Outputs that are constant or float have no path to them.
      say "no path from an input to an output to time"
    else
      die "icetime could not time the configuration of $in$(sed -n '/^Error/{s/^/: /p;q;}' "$work/time.txt")"
    fi
  fi
}

# The logs of yosys and nextpnr-ice40, kept beside the configuration
# whether the mapping went through or not, and named.
ice40_keep_logs() {
  _kept=''
  if [ -f "$work/synth.log" ]; then
    keep "$work/synth.log" "$yosys_log"
    _kept="yosys's log in $yosys_log"
  fi
  if [ -f "$work/pnr.log" ]; then
    # What nextpnr-ice40 said on its way out that its log lacks (a crash).
    grep -vxF -f "$work/pnr.log" "$work/pnr.err" >>"$work/pnr.log" 2>/dev/null
    keep "$work/pnr.log" "$pnr_log"
    _kept="$_kept, nextpnr-ice40's in $pnr_log"
  fi
  [ -z "$_kept" ] || say "$_kept"
}

device_map() {
  [ -n "$frequency" ] || frequency=12
  need nextpnr-ice40 nextpnr-ice40
  need icepack fpga-icestorm
  need icetime fpga-icestorm
  chipdb=$(ice40_chipdb) || exit 1
  find_flowdata
  ice40_pin_table
  image=$(with_extension "$out" bin)
  [ "$image" != "$out" ] || die "the configuration $out would be overwritten by its binary image; name it otherwise"
  yosys_log=$(beside "$out" _yosys.log) pnr_log=$(beside "$out" _nextpnr.log) pins_chosen=$(beside "$out" _pins.pcf)
  for _output in "$image" "$yosys_log" "$pnr_log"; do
    output_file "$_output" "$in" "the netlist (-i)" "$pins" "the pin file"
  done
  if [ -n "$pins" ] && [ -e "$pins_chosen" ] && [ "$pins_chosen" -ef "$pins" ]; then
    pins_chosen=''
  else
    output_file "$pins_chosen" "$in" "the netlist (-i)"
  fi
  read -r _word top <"$work/ports"
  ice40_registers
  ice40_given_names
  say "mapping $in onto the iCE40 HX1K with yosys, nextpnr-ice40 and icepack (limit $limit s)"
  on_failure=ice40_keep_logs
  ice40_synthesise
  ice40_memories_said
  ice40_place
  ice40_record
  ice40_timing
  ice40_pack
  on_failure=''
  keep "$work/config.txt" "$out"
  keep "$work/image.bin" "$image"
  say "$in mapped onto the iCE40 HX1K${pins:+ with the pins of $pins}: configuration $out, binary image $image"
  ice40_keep_logs
}
