# Reading an iCE40 configuration made by jm back into Verilog, for sim and
# testv, which source this file after common.sh.
#
# jm writes the design's name and its port bits, each with its direction
# and package pin, into the configuration's comment, and its clocks and
# latches.  From those lines
# comes a pin file for icebox_vlog, which turns the configuration bits into
# a Verilog module (ice40_device) with one port a pin, named after the bit
# it carries.  A wrapper around it gives back the design's own name, ports
# and widths (a[0] and a[1] become a[1:0]), so a testbench written for the
# source drives the device unchanged.

# read_back CONFIG DIR writes into DIR:
#   device.v   the module ice40_device read back from CONFIG
#   wrapper.v  the design's top module around ice40_device
#   ports.blif the design's name and port bits in order, as a BLIF header
#   registers  its clocks ("clock NET EDGE") and latches ("latch NET")
read_back() {
  need icebox_vlog fpga-icestorm
  grep -q '^\.device ' "$1" && grep -q '^\.logic_tile ' "$1" ||
    die "$1 is not an iCE40 configuration"
  grep -qx '\.device 1k' "$1" || die "$1 is not a configuration of an iCE40 HX1K"
  # The record: the lines of the comment section that jm writes.
  awk '
    /^\.comment/ { on = 1; next }
    /^\./ { on = 0 }
    on && $1 == "top" && NF == 2 { print }
    on && ($1 == "input" || $1 == "output") && NF == 3 { print }
    on && $1 == "clock" && NF == 3 { print > registers }
    on && $1 == "latch" && NF == 2 { print > registers }
  ' registers="$2/registers" "$1" >"$2/record"
  touch "$2/registers"
  grep -q '^top ' "$2/record" && grep -q '^output ' "$2/record" ||
    die "$1 carries no record of its ports; make it with jm"
  awk '$1 != "top" { print "set_io", $2, $3 }' "$2/record" >"$2/pins.pcf"
  icebox_vlog -s -d tq144 -n ice40_device -p "$2/pins.pcf" "$1" >"$2/device.v" 2>"$2/vlog.err" ||
    die "icebox_vlog could not read $1 back: $(tail -n 1 "$2/vlog.err")"

  # The ports the read-back module has, from its header (one line, names
  # escaped as \a[0] and followed by a blank), decide which bits the
  # wrapper connects: a bit the device lost stays open there.
  awk -v wrapper="$2/wrapper.v" -v blif="$2/ports.blif" '
    FILENAME == ARGV[1] {
      if ($0 ~ /^module ice40_device \(/) {
        line = $0; sub(/^[^(]*\(/, "", line); sub(/\);.*$/, "", line)
        n = split(line, item, ",")
        for (k = 1; k <= n; k++) {
          name = item[k]; sub(/^ *(input|output|inout) +/, "", name); sub(/^\\/, "", name)
          gsub(/ /, "", name); present[name] = 1
        }
      }
      next
    }
    $1 == "top" { top = $2; next }
    {
      bit[++bits] = $2; direction[bits] = $1
      base = $2; index_ = ""
      if (match($2, /\[[0-9]+\]$/)) {
        base = substr($2, 1, RSTART - 1); index_ = substr($2, RSTART + 1, RLENGTH - 2) + 0
      }
      if (!(base in kind)) { port[++ports] = base; kind[base] = $1; low[base] = high[base] = index_ }
      else if (index_ != "") {
        if (index_ < low[base]) low[base] = index_
        if (index_ > high[base]) high[base] = index_
      }
      of_bit[bits] = (index_ == "") ? "\\" base " " : "\\" base " [" index_ "]"
      list[$1] = list[$1] " " $2
    }
    END {
      print "// The design " top " around the device read back from its configuration." > wrapper
      printf "module \\%s (", top > wrapper
      for (k = 1; k <= ports; k++) printf "%s\\%s ", (k > 1 ? ", " : ""), port[k] > wrapper
      print ");" > wrapper
      for (k = 1; k <= ports; k++) {
        width = (low[port[k]] == "") ? "" : "[" high[port[k]] ":" low[port[k]] "] "
        printf "  %s %s\\%s ;\n", kind[port[k]], width, port[k] > wrapper
      }
      printf "\n  ice40_device device (" > wrapper
      joined = 0
      for (k = 1; k <= bits; k++) {
        if (!(bit[k] in present)) continue
        printf "%s\n    .\\%s (%s)", (joined++ ? "," : ""), bit[k], of_bit[k] > wrapper
      }
      print ");\nendmodule" > wrapper
      printf ".model ice40_device\n.inputs%s\n.outputs%s\n.end\n", list["input"], list["output"] > blif
    }
  ' "$2/device.v" "$2/record" || die "could not write the wrapper of $1"
}
