# The equation listing of a netlist's logic, for jm (-e, -m), which
# sources this file after common.sh and netlist.sh: Berkeley ABC
# collapses every output into one sum of products over the inputs (or,
# with -m, keeps every gate as it stands) and equations.awk prints the
# covers.  It lists logic only: a netlist with flip-flops or latches is
# refused.

# list_equations NETLIST LISTING COLLAPSE: COLLAPSE is ABC's commands
# before it writes the covers ("collapse; sop -d;" or nothing).
list_equations() {
  need berkeley-abc berkeley-abc
  netlist_ports "$1" "$work/ports"
  netlist_registers "$1" "$work/registers"
  ! grep -q -e '^latch ' -e '^flop ' -e '^unclocked ' "$work/registers" ||
    die "$1 has flip-flops or latches; an equation listing shows logic alone: map it onto the device (without -e or -m)"
  # Each port bit a wire of its own, named as Verilog names it, for BLIF.
  yosys_file "$1"
  yosys -q -l "$work/blif.log" -f rtlil -p "hierarchy -auto-top; flatten; splitnets -ports; opt_clean -purge; write_blif $work/logic.blif" \
    "$yosys_file" >/dev/null 2>&1 || die "yosys could not read the netlist $1$(yosys_reason "$work/blif.log")"
  covers=$work/covers.blif
  berkeley-abc -s -q "read_blif \"$work/logic.blif\"; $3 write_blif \"$covers\"" >"$work/abc.out" 2>&1
  [ -s "$covers" ] || die "ABC could not read the netlist $1"
  {
    printf '%s\n' "# Equation listing of $1, made by jm with Berkeley ABC."
    echo "# Each node is a sum of products: ! is NOT, * is AND, + is OR."
    echo "# This lists the logic only; it is not a device fuse map."
    echo
    awk -f "$lib/text/equations.awk" "$work/ports" "$covers"
  } >"$work/listing" || die "could not write $2"
  keep "$work/listing" "$2"
  say "equations of $1 listed in $2"
}
