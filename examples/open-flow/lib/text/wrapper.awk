# Reads a module whose ports are single bits named as Verilog names them
# (\q[1] a port), then a design's ports (flowdata ports's lines), and writes
# the design's top module around it: the design's name, each port with
# its declared range and direction ([1:8] as [1:8]), each bit joined to
# the inner module's port of its name, so that a testbench written for
# the source drives it unchanged.  The inner module is an iCE40 read back
# by icebox_vlog, or a netlist written by yosys with its ports split
# (yosys writes a flip-flop of a port declared [1:8] the wrong way round
# otherwise).  Where the first file holds the inner module's header on
# one line (icebox_vlog's), a bit it lacks (one the device lost) stays
# open.  Set inner (the inner module's name) and wrapper (the file to
# write) with -v; the instance is named inner.
FILENAME == ARGV[1] {
  if (index($0, "module " inner " (") == 1) {
    line = $0; sub(/^[^(]*\(/, "", line); sub(/\);.*$/, "", line)
    n = split(line, item, ",")
    for (k = 1; k <= n; k++) {
      name = item[k]; sub(/^ *(input|output|inout) +/, "", name); sub(/^\\/, "", name)
      gsub(/ /, "", name); present[name] = 1
    }
    header = 1
  }
  next
}
$1 == "top" { top = $2; next }
$1 == "port" { port[++ports] = $3; kind[$3] = $2; range[$3] = ($4 == "-" ? "" : $4 " "); next }
$1 == "bit" {
  bit[++bits] = $3; owner[bits] = port[ports]
  index_ = ""
  if (match($3, /\[-?[0-9]+\]$/)) index_ = substr($3, RSTART + 1, RLENGTH - 2)
  of_bit[bits] = (range[port[ports]] == "") ? "\\" port[ports] " " : "\\" port[ports] " [" index_ "]"
}
END {
  print "// The design " top " around " inner "." > wrapper
  printf "(* top *)\nmodule \\%s (", top > wrapper
  for (k = 1; k <= ports; k++) printf "%s\\%s ", (k > 1 ? ", " : ""), port[k] > wrapper
  print ");" > wrapper
  for (k = 1; k <= ports; k++) printf "  %s %s\\%s ;\n", kind[port[k]], range[port[k]], port[k] > wrapper
  printf "\n  %s inner (", inner > wrapper
  joined = 0
  for (k = 1; k <= bits; k++) {
    if (header && !(bit[k] in present)) continue
    printf "%s\n    .\\%s (%s)", (joined++ ? "," : ""), bit[k], of_bit[k] > wrapper
  }
  print ");\nendmodule" > wrapper
}
