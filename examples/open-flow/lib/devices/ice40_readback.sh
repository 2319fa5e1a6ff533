# Reading an iCE40 configuration made by jm back into Verilog, for sim and
# testv, which source this file (through readback.sh) after common.sh.
#
# jm writes into the configuration's comment the design's name, its ports
# with their declared ranges, each port bit with its direction and
# package pin, its clocks and latches, and the design's names of its
# flip-flops, PLL and RAM.  From those lines comes a pin file for
# icebox_vlog, which turns the configuration bits into a Verilog module
# (ice40_device) with one port a pin, named after the bit it carries; its
# flip-flops, PLL and RAM then get the design's names (ice40_names.awk).
# A wrapper around it (wrapper.awk) gives back the design's own name, ports and ranges
# (a[0] and a[1] become a[1:0], q[1] to q[8] of [1:8] become [1:8]), so a
# testbench written for the source drives the device unchanged.

# ice40_read_back CONFIG DIR writes into DIR:
#   device.v   the module ice40_device read back from CONFIG
#   wrapper.v  the design's top module around ice40_device
#   ports      the design's name, ports and port bits (as flowdata ports writes them)
#   registers  its clocks ("clock NET EDGE ..."), latches ("latch NET") and
#              PLL and RAM ("box TYPE NAME X Y")
ice40_read_back() {
  need icebox_vlog fpga-icestorm
  grep -qx '\.device 1k' "$1" || die "$1 is not a configuration of an iCE40 HX1K"
  # The record: the lines of the comment section that jm writes.  Its
  # names go into the Verilog of the wrapper as escaped names, which end
  # at a blank: a name of other than printable characters, or a range
  # that is not one, is no record of jm's.
  LC_ALL=C awk -v registers="$2/registers" -v ports="$2/ports" -v pins="$2/pins.pcf" -v bad="$2/bad-record" '
    /^\.comment/ { on = 1; next }
    /^\./ { on = 0 }
    !on { next }
    $1 ~ /^(top|port|input|output|inout|clock|latch|box|flop)$/ && ($0 ~ /[^ -~]/ ||
      $1 == "port" && NF == 4 && $4 != "-" && $4 !~ /^\[-?[0-9]+:-?[0-9]+\]$/) { print > bad; exit }
    $1 == "top" && NF == 2 || $1 == "port" && NF == 4 { print > ports }
    ($1 == "input" || $1 == "output" || $1 == "inout") && NF == 3 { print "bit", $1, $2 > ports; print "set_io", $2, $3 > pins }
    $1 == "clock" && NF >= 3 || $1 == "latch" && NF == 2 { print > registers }
    $1 == "box" { print > registers }
    $1 == "flop" || $1 == "box" { print }
  ' "$1" >"$2/names"
  touch "$2/registers" "$2/ports" "$2/pins.pcf"
  [ ! -s "$2/bad-record" ] || die "$1 carries a record of its design that is not jm's: $(cat "$2/bad-record")"
  grep -q '^top ' "$2/ports" && grep -q '^bit output ' "$2/ports" ||
    die "$1 carries no record of its ports; make it with jm"
  # The reading takes icebox_vlog most of a second: it is kept for the
  # next step while the configuration stays as it is.
  kept_read "$1" "$2/plain.v" icebox_vlog -s -d tq144 -n ice40_device -p "$2/pins.pcf" "$1" 2>"$2/vlog.err" ||
    die "icebox_vlog could not read $1 back: $(tail -n 1 "$2/vlog.err")"
  awk -f "$lib/text/ice40_names.awk" "$2/names" "$2/plain.v" "$2/plain.v" >"$2/device.v" ||
    die "could not name the flip-flops of $1"
  awk -v inner=ice40_device -v wrapper="$2/wrapper.v" -f "$lib/text/wrapper.awk" "$2/device.v" "$2/ports" ||
    die "could not write the wrapper of $1"
}
