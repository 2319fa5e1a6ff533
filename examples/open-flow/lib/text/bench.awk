# Writes testv's testbench and the header of its vector file.  Reads what
# holds state in the design (flowdata registers's lines), its flip-flops
# (state.awk's lines) and its ports (flowdata ports's lines).  The
# environment gives name (the design's file, which -v would read with its
# escapes); set with -v: bench and head (the files to write), kind
# (netlist or configuration), read_by (what a configuration was read back
# by, for the header), cycles (for a clocked design), seed and pulse (1:
# the outputs of a cycle are those after the clock's whole pulse, as a
# JEDEC test vector compares them, not after its edge alone).
#
# A design without a clock gets every combination of its inputs, one a
# vector (in Gray code when latches hold values from one to the next).
# A clocked one gets a vector a cycle from power-up, and is driven in
# several ways at once, an instance of the design for each: each input
# combination held for a run of cycles in turn (where there are few
# enough), a random walk that holds each input for stretches, every
# combination in turn, fresh random inputs each cycle.  The testbench
# prints, a line an instance, "P WAY INPUTS OUTPUTS STATE" before the
# first edge and "V WAY INPUTS OUTPUTS STATE" after each; vectors.awk
# keeps the way that reaches the most.
BEGIN { name = ENVIRON["name"] }
function fail(message) { print "testv: " name ": " message | "cat 1>&2"; failed = 1; exit 1 }
function names(list, n,   k, text) { for (k = 1; k <= n; k++) text = text " " list[k]; return text }
# A port's connection: its bits, as declared, from VECTOR's columns.
function joined(port_name, vector, column, count,   k, text) {
  for (k = 1; k <= count; k++) text = text (k > 1 ? ", " : "") vector "[" column[port_name, k] "]"
  return count == 1 ? text : "{" text "}"
}
FILENAME == ARGV[1] {
  if ($1 == "clock") { clocks++; clock = $2; edge = $3; clock_list = clock_list (clocks > 1 ? ", " : "") $2 }
  else if ($1 == "latch") latches++
  else if ($1 == "unclocked") fail("has a flip-flop without a clock (" $2 "); test vectors need a clock input")
  else if ($1 == "cell") fail("holds a cell of type " $2 ", which is no gate, flip-flop, latch or cell of the iCE40")
  next
}
FILENAME == ARGV[2] { state_width += $1; state_term[++states] = $0; sub(/^[0-9]+ /, "", state_term[states]); next }
$1 == "top" { model = $2; next }
$1 == "port" { port[++ports] = $3; direction[$3] = $2; next }
$1 == "bit" && $2 == "input" { port_in[++inputs] = $3; owner_in[inputs] = port[ports] }
$1 == "bit" && $2 == "output" { port_out[++outs] = $3; owner_out[outs] = port[ports] }
$1 == "bit" && $2 == "inout" { fail("has an inout port (" port[ports] "), which test vectors cannot drive and read at once") }
END {
  if (failed) exit 1
  if (outs == 0) fail("has no outputs to list")
  if (clocks > 1) fail("has " clocks " clocks (" clock_list "); test vectors follow one clock")
  if (clocks == 1) {
    for (k = 1; k <= inputs; k++) if (port_in[k] == clock) found = k
    if (!found) fail("its flip-flops are clocked by " clock ", which is no input of the design; test vectors need a clock input")
  }
  for (k = 1; k <= inputs; k++) if (k != found) { data[++width] = port_in[k]; owner_data[width] = owner_in[k] }
  if (!clocks && width > 20) fail("has " width " inputs; at most 20 can be enumerated")
  # Each port's bits, as declared, and the column of the input or output
  # vector each takes (the first column is the vector's leftmost bit).
  for (k = 1; k <= width; k++) column[owner_data[k], ++size[owner_data[k]]] = width - k
  for (k = 1; k <= outs; k++) column[owner_out[k], ++size[owner_out[k]]] = outs - k

  # The ways of driving the inputs, in the order that wins a tie.
  ways = 0
  if (!clocks) way[++ways] = (latches ? "gray" : "every")
  else if (width == 0) way[++ways] = "clock"
  else {
    if (width <= 10 && 2 ^ width * 2 <= cycles) { way[++ways] = "runs"; run = int(cycles / 2 ^ width) }
    way[++ways] = "walk"
    if (width <= 8) way[++ways] = "every"
    way[++ways] = "random"
  }
  vectors = clocks ? cycles : 2 ^ width

  printf "module testv_bench;\n  integer n, b, walk_seed, random_seed;\n" > bench
  if (clocks) printf "  reg clock = 1%sb%d;\n", "\047", edge == "falling" > bench
  for (w = 1; w <= ways; w++) {
    if (width) printf "  reg [%d:0] in%d = 0;\n", width - 1, w > bench
    printf "  wire [%d:0] out%d;\n", outs - 1, w > bench
    if (state_width) {
      printf "  wire [%d:0] state%d = {", state_width - 1, w > bench
      for (k = 1; k <= states; k++) printf "%sdut%d.%s", (k > 1 ? ", " : ""), w, state_term[k] > bench
      printf "};\n" > bench
    }
    printf "  \\%s dut%d (", model, w > bench
    joint = ""
    for (p = 1; p <= ports; p++) {
      if (direction[port[p]] == "input" && port[p] == clock) text = "clock"
      else if (direction[port[p]] == "input") text = joined(port[p], "in" w, column, size[port[p]])
      else text = joined(port[p], "out" w, column, size[port[p]])
      printf "%s.\\%s (%s)", joint, port[p], text > bench
      joint = ", "
    }
    printf ");\n" > bench
  }
  printf "\n  initial begin\n    walk_seed = %d; random_seed = %d;\n", seed, seed > bench
  printf "    for (n = 0; n < %d; n = n + 1) begin\n", vectors > bench
  for (w = 1; w <= ways; w++) {
    if (way[w] == "every") printf "      in%d = n;\n", w > bench
    else if (way[w] == "gray") printf "      in%d = n ^ (n >> 1);\n", w > bench
    else if (way[w] == "runs") printf "      in%d = n / %d;\n", w, run > bench
    else if (way[w] == "walk")
      printf "      for (b = 0; b < %d; b = b + 1) if (n > 0 && ($random(walk_seed) & 7) == 0) in%d[b] = ~in%d[b];\n", width, w, w > bench
    else if (way[w] == "random") {
      printf "      in%d = {", w > bench
      for (k = 0; k * 32 < width; k++) printf "%s$random(random_seed)", (k ? ", " : "") > bench
      printf "};\n" > bench
    }
  }
  if (clocks) {
    printf "      if (n == 0) begin\n        #1;\n" > bench
    for (w = 1; w <= ways; w++) print_line("P", w)
    printf "      end\n" > bench
    if (edge == "both") printf "      #1 clock = 1;\n      #1 clock = 0;\n" > bench
    else if (pulse) printf "      #1 clock = ~clock;\n      #1 clock = ~clock;\n" > bench
    else printf "      #1 clock = ~clock;\n" > bench
  }
  printf "      #1;\n" > bench
  for (w = 1; w <= ways; w++) print_line("V", w)
  if (clocks && edge != "both" && !pulse) printf "      clock = ~clock;\n" > bench
  printf "    end\n    $finish;\n  end\nendmodule\n" > bench

  if (kind == "configuration") {
    gives = "the device gives, found by"
    found_by = "simulating " read_by "."
  } else {
    gives = "the design gives, found by"
    found_by = "simulating its netlist."
  }
  if (clocks) {
    active = (edge == "both") ? "rising and falling edges" : edge " edge"
    print "# Test vectors of " name ", made by testv: one vector a cycle of the" > head
    print "# clock " clock " from power-up, with the outputs " gives > head
    print "# " found_by > head
    if (width) {
      print "# In each cycle the inputs are applied before the " active " of the" > head
      print "# clock and the outputs are those after " (pulse ? "its pulse, the clock low again." : "it.") > head
      print "#WAY#" > head
    }
  } else {
    print "# Test vectors of " name ", made by testv: every combination of the inputs" > head
    print wrapped("# with the outputs " gives " " found_by) > head
    if (latches) {
      print "# The combinations come in Gray-code order, one input changing at a time," > head
      print "# and latches hold their values from one vector to the next; x is a value" > head
      print "# not set yet." > head
    }
  }
  if (width || !clocks) {
    print "# One vector a line: the input bits, a blank, the output bits, each in" > head
    print "# the order of the names below; 1 is high, 0 is low." > head
  } else {
    print "# The clock is the only input: a vector a line holds the output bits" > head
    print "# after its " active ", in the order of the names below; 1 is high, 0 low." > head
  }
  if (clocks) print "# clock:   " clock " (" active "), " cycles " cycles" > head
  print "# inputs: " (width ? names(data, width) : " none but the clock") > head
  print "# outputs:" names(port_out, outs) > head
  # For vectors.awk: the ways in order, each with the run length.
  for (w = 1; w <= ways; w++) print "way", w, way[w], run
  print "flops", state_width + 0
}
# TEXT as lines of 76 characters at most, broken at blanks, each
# beginning "# ".
function wrapped(text,   n, k, words, line, out) {
  n = split(text, words, " ")
  line = words[1]
  for (k = 2; k <= n; k++) {
    if (length(line " " words[k]) > 76) { out = out line "\n"; line = "# " words[k] }
    else line = line " " words[k]
  }
  return out line
}
# A latch built of a loop of logic cells has no value before it is first
# set, which a simulation shows as high impedance: with latches, the
# outputs are shown through an exclusive or with 0, which makes that x,
# as it is in the netlist.
function print_line(mark, w) {
  printf "        $display(\"%s %d %s%%b%s\"%s, out%d%s%s);\n", mark, w, (width ? "%b " : ""),
    (state_width ? " %b" : ""), (width ? ", in" w : ""), w, (latches ? " ^ 1'b0" : ""),
    (state_width ? ", state" w : "") > bench
}
