# BLIF netlists with registers, for optimize, jm and testv, which source
# this file after common.sh.
#
# yosys writes a plain rising- or falling-edge flip-flop and a latch as a
# .latch line (type re, fe, ah or al and its control), and every other
# flip-flop (reset, set, enable) as a .subckt of its own internal cell,
# such as $_DFFE_PN0P_ (clock C, data D, enable E, output Q, reset R).
# Every such cell has one output, Q.  A register in these netlists starts
# at 0, as on the iCE40 (lgc sees to it), so a .subckt carries no initial
# value.

# awk functions over a BLIF netlist: joined() gives each line with its
# continuations ("\" at the end) joined; register() reads a .latch or
# .subckt line into kind ("flop", "latch", "unclocked" or "" for a cell
# that is no register), clock, edge ("rising", "falling"), q and the input
# nets (ins[1..nins]).
BLIF_AWK='
  function joined() {
    if ($0 ~ /\\$/) { held = held substr($0, 1, length($0) - 1) " "; return 0 }
    $0 = held $0; held = ""
    return 1
  }
  function register(   k, type, port, polarity) {
    kind = ""; clock = ""; edge = ""; q = ""; nins = 0
    if ($1 == ".latch") {
      q = $3; ins[++nins] = $2
      if (NF >= 5 && $4 !~ /^[0-3]$/) {
        ins[++nins] = $5
        if ($4 == "re" || $4 == "fe") {
          kind = "flop"; clock = $5; edge = ($4 == "re") ? "rising" : "falling"
        } else kind = "latch"
      } else kind = "unclocked"
      return
    }
    type = $2
    if (type ~ /^\$_(DLATCH|DLATCHSR|SR)_/) kind = "latch"
    else if (type == "$_FF_") kind = "unclocked"
    else if (type ~ /^\$_(DFF|DFFE|SDFF|SDFFE|SDFFCE|DFFSR|DFFSRE|ALDFF|ALDFFE)_[NP]/) {
      kind = "flop"; polarity = type; sub(/^\$_[A-Z]+_/, "", polarity)
      edge = (substr(polarity, 1, 1) == "P") ? "rising" : "falling"
    } else return
    for (k = 3; k <= NF; k++) {
      port = $k; sub(/=.*/, "", port)
      net = $k; sub(/^[^=]*=/, "", net)
      if (port == "Q") q = net
      else {
        ins[++nins] = net
        if (port == "C" && kind == "flop") clock = net
      }
    }
  }
'

# The registers of NETLIST, one a line: "clock NET EDGE" once for each net
# that clocks flip-flops (with "both" where it clocks on both edges),
# "latch Q" for each latch, "unclocked Q" for a flip-flop of no clock and
# "cell TYPE" for a cell that is none of these.
netlist_registers() {
  awk "$BLIF_AWK"'
    !joined() { next }
    $1 == ".end" { exit }
    $1 == ".latch" || $1 == ".subckt" {
      register()
      if (kind == "flop") {
        if (!(clock in edges)) order[++clocks] = clock
        else if (edges[clock] != edge) edge = "both"
        edges[clock] = edge
      } else if (kind == "") print "cell", $2
      else print kind, q
    }
    END { for (k = 1; k <= clocks; k++) print "clock", order[k], edges[order[k]] }
  ' "$1"
}

# netlist_cut NETLIST DIR splits NETLIST into DIR/logic.blif, the logic
# between its ports and registers as a model of its own (the registers'
# outputs are its inputs, the nets they read its outputs), DIR/registers,
# the register lines as they stand, and DIR/ports, its .model, .inputs and
# .outputs lines.  Prints how many flip-flops and latches there are and
# how many outputs the logic has; says why on standard error and fails on
# a cell it cannot keep or a line that is no BLIF.
netlist_cut() {
  awk -v dir="$2" -v name="$1" "$BLIF_AWK"'
    function add(list, net) { if (!((list, net) in member)) { member[list, net] = 1; items[list] = items[list] " " net } }
    function fail(message) { print message > "/dev/stderr"; failed = 1; exit 1 }
    !joined() { next }
    $1 == ".model" {
      if (models++) fail("holds more than one model; give a flat netlist, as lgc writes")
      print > (dir "/ports"); logic = logic ".model " $2 "\n"; next
    }
    $1 == ".inputs" { print > (dir "/ports"); for (k = 2; k <= NF; k++) { add("in", $k); add("pi", $k) }; next }
    $1 == ".outputs" { print > (dir "/ports"); for (k = 2; k <= NF; k++) add("po", $k); next }
    $1 == ".end" { ended = 1; next }
    ended && NF { fail("holds more than one model; give a flat netlist, as lgc writes") }
    $1 == ".names" { cover = 1; body = body $0 "\n"; next }
    /^\./ && $1 != ".latch" && $1 != ".subckt" { fail("holds a " $1 " line, which is no part of a netlist as yosys writes it") }
    /^\./ { cover = 0 }
    !/^\./ && NF && !/^#/ && !(cover && /^([01-]+[ \t]+)?[01][ \t]*$/) { fail("is not a BLIF netlist: line " FNR " reads \"" $0 "\"") }
    $1 == ".latch" || $1 == ".subckt" {
      register()
      if (kind == "") fail("holds a cell of type " $2 ", which is no gate, flip-flop or latch")
      print > (dir "/registers"); count[kind == "latch"]++
      add("in", q)
      for (k = 1; k <= nins; k++) add("read", ins[k])
      next
    }
    { body = body $0 "\n" }
    END {
      if (failed) exit 1
      printf "" > (dir "/registers")
      # The logic drives the ports and the nets the registers read, except
      # those that are themselves inputs of it.
      n = split(items["po"] items["read"], list, " ")
      for (k = 1; k <= n; k++) if (!(("in", list[k]) in member)) add("out", list[k])
      if (items["in"] != "") logic = logic ".inputs" items["in"] "\n"
      logic = logic ".outputs" items["out"] "\n" body ".end\n"
      printf "%s", logic > (dir "/logic.blif")
      print count[0] + 0, count[1] + 0, split(items["out"], list, " ")
    }
  ' "$1"
}

# netlist_join LOGIC DIR OUT: the netlist of DIR/ports and DIR/registers
# (from netlist_cut) around LOGIC, the logic as ABC wrote it back, into
# OUT.  ABC's own comment lines stay at the top.
netlist_join() {
  {
    sed -n '/^#/p' "$1"
    cat "$2/ports"
    awk "$BLIF_AWK"'
      !joined() { next }
      $1 == ".model" || $1 == ".inputs" || $1 == ".outputs" || $1 == ".end" || /^#/ { next }
      { print }
    ' "$1"
    cat "$2/registers"
    echo ".end"
  } >"$3"
}
