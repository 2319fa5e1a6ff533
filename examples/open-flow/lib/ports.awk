# Reads a netlist in RTLIL text (after rtlil.awk) and writes the ports of
# its top module in their order: "top NAME", then for each port "port
# DIRECTION NAME RANGE" (RANGE as declared, such as [1:8], or - for a
# single bit) and a line "bit DIRECTION BIT" for each of its bits, the
# leftmost of the declaration first.  A netlist it cannot take ends it
# with status 1 and the reason on standard output.
{ rtlil_line() }
END {
  top = rtlil_top()
  if (top == "") { print rtlil_problem; exit 1 }
  print "top", top
  for (n = 1; n <= ports[top]; n++) {
    name = port[top, n]
    if (name == "") continue
    range = range_of(top, name)
    print "port", dir[top, name], name, (range == "" ? "-" : range)
    for (k = width[top, name] - 1; k >= 0; k--) print "bit", dir[top, name], bit_name(top, name, k)
  }
}
