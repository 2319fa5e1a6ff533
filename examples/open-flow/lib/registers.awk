# Reads a flat netlist in RTLIL text (after rtlil.awk), its memories
# mapped to flip-flops, and writes what holds state in it, a line each:
# "flop Q" for each flip-flop, "latch Q" for each latch, "unclocked Q"
# for a flip-flop of no clock, "load Q" for each flip-flop with an
# asynchronous load (a value that is not constant, set while a signal
# holds), "box TYPE NAME" for a cell of the iCE40
# kept as it is, "cell TYPE" for a cell that is none of these, and last
# "clock SOURCE EDGE NET" once for each net NET that clocks flip-flops
# (EDGE rising, falling, or both).  A clock that comes through a global
# buffer, a pin or a PLL has for its SOURCE the input it comes from (a
# PLL's output clock is taken for its input, as the simulation models
# it); any other's is the net itself.

BEGIN {
  # Fine flip-flop cells: their clock is C, its edge the letter after the
  # kind ($_DFFE_PN0P_ clocks on the rising edge).
  fine_flop = "^\\$_(DFF|DFFE|SDFF|SDFFE|SDFFCE|DFFSR|DFFSRE|ALDFF|ALDFFE)_[NP]"
  fine_latch = "^\\$_(DLATCH|DLATCHSR|SR)_"
  coarse_flop = "^\\$(dff|dffe|adff|adffe|sdff|sdffe|sdffce|dffsr|dffsre|aldff|aldffe)$"
  coarse_latch = "^\\$(dlatch|adlatch|dlatchsr|sr)$"
  # The iCE40's own cells: flip-flops (clock C, N for the falling edge),
  # block RAM (its clocks), and those a clock passes through, each output
  # with the port it follows.
  ice40_flop = "^SB_DFF"
  split("RCLK rising WCLK rising RCLKN falling WCLKN falling", words, " ")
  for (k = 1; k < 8; k += 2) ram_clock[words[k]] = words[k + 1]
  split("SB_GB GLOBAL_BUFFER_OUTPUT USER_SIGNAL_TO_GLOBAL_BUFFER " \
        "SB_GB_IO GLOBAL_BUFFER_OUTPUT PACKAGE_PIN SB_GB_IO D_IN_0 PACKAGE_PIN SB_IO D_IN_0 PACKAGE_PIN " \
        "SB_PLL40_CORE PLLOUTCORE REFERENCECLK SB_PLL40_CORE PLLOUTGLOBAL REFERENCECLK " \
        "SB_PLL40_2F_CORE PLLOUTCOREA REFERENCECLK SB_PLL40_2F_CORE PLLOUTGLOBALA REFERENCECLK " \
        "SB_PLL40_2F_CORE PLLOUTCOREB REFERENCECLK SB_PLL40_2F_CORE PLLOUTGLOBALB REFERENCECLK " \
        "SB_PLL40_PAD PLLOUTCORE PACKAGEPIN SB_PLL40_PAD PLLOUTGLOBAL PACKAGEPIN " \
        "SB_PLL40_2_PAD PLLOUTCOREA PACKAGEPIN SB_PLL40_2_PAD PLLOUTGLOBALA PACKAGEPIN " \
        "SB_PLL40_2_PAD PLLOUTCOREB PACKAGEPIN SB_PLL40_2_PAD PLLOUTGLOBALB PACKAGEPIN " \
        "SB_PLL40_2F_PAD PLLOUTCOREA PACKAGEPIN SB_PLL40_2F_PAD PLLOUTGLOBALA PACKAGEPIN " \
        "SB_PLL40_2F_PAD PLLOUTCOREB PACKAGEPIN SB_PLL40_2F_PAD PLLOUTGLOBALB PACKAGEPIN", words, " ")
  for (k = 1; words[k] != ""; k += 3) follows[words[k], words[k + 1]] = words[k + 2]
}

function note_clock(net, edge_, source) {
  if (!(net in edges)) { order[++clocks] = net; origin[net] = source }
  else if (edges[net] != edge_) edge_ = "both"
  edges[net] = edge_
}

function each_bit(text, line_start,   bits, n, k) {
  n = signal_bits(module, text, bits)
  for (k = 1; k <= n; k++) print line_start, bits[k]
}

# A flip-flop's clock: its net, remembered with the edge, to be traced.
function clocked_by(text, edge_,   bits) {
  if (signal_bits(module, text, bits) < 1) return
  clock_seen[++clocked] = bits[1]; clock_edge[clocked] = edge_
}

{ rtlil_line() }
join_done {
  nl = signal_bits(module, joined_left, left); signal_bits(module, joined_right, right)
  for (k = 1; k <= nl; k++) from[left[k]] = right[k]
  next
}
!cell_done { next }
{
  type = last_type
  if (type ~ fine_flop) {
    polarity = type; sub(/^\$_[A-Z]+_/, "", polarity)
    clocked_by(conn["C"], substr(polarity, 1, 1) == "P" ? "rising" : "falling")
    each_bit(conn["Q"], "flop")
    if (type ~ /ALDFF/) each_bit(conn["Q"], "load")
  } else if (type ~ coarse_flop) {
    clocked_by(conn["CLK"], param["CLK_POLARITY"] ~ /1$/ ? "rising" : "falling")
    each_bit(conn["Q"], "flop")
    if (type ~ /aldff/) each_bit(conn["Q"], "load")
  } else if (type ~ fine_latch || type ~ coarse_latch) each_bit(conn["Q"], "latch")
  else if (type == "$_FF_" || type == "$ff") each_bit(conn["Q"], "unclocked")
  else if (type ~ ice40_flop) {
    clocked_by(conn["C"], type ~ /^SB_DFFN/ ? "falling" : "rising")
    each_bit(conn["Q"], "flop")
    print "box", type, cell_name
  } else if (type ~ /^SB_/) {
    for (p in ram_clock) if (p in conn) clocked_by(conn[p], ram_clock[p])
    for (p in conn) {
      if (!((type, p) in follows)) continue
      n = signal_bits(module, conn[p], out); signal_bits(module, conn[follows[type, p]], through)
      if (n == 1 && through[1] != "") from[out[1]] = through[1]
    }
    print "box", type, cell_name
  } else if (type !~ /^\$/) print "cell", type
  else if (type ~ /^\$mem/) print "cell", type
}
END {
  for (k = 1; k <= clocked; k++) {
    net = clock_seen[k]
    for (steps = 0; (net in from) && steps < 100; steps++) net = from[net]
    note_clock(clock_seen[k], clock_edge[k], net)
  }
  # One line a source, its edges those of all the nets it clocks.
  for (k = 1; k <= clocks; k++) {
    source = origin[order[k]]
    if (!(source in source_edge)) { sources[++count] = source; source_edge[source] = edges[order[k]]; at[source] = order[k] }
    else if (source_edge[source] != edges[order[k]]) source_edge[source] = "both"
  }
  for (k = 1; k <= count; k++) print "clock", sources[k], source_edge[sources[k]], at[sources[k]]
}
