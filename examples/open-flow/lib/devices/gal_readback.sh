# Reading a GAL16V8, GAL20V8 or GAL22V10 fuse map back into Verilog, for
# sim and testv, which source this file (through readback.sh) after
# common.sh and netlist.sh.
#
# galfit models the fuse map as the device is: the AND array, each output
# cell with its polarity, flip-flop and output enable, every flip-flop
# cleared at power-up and clocked by pin 1.  The model has the design's
# module name and ports as jm's notes in the map name them (q_n[0] a port
# bit), or pN for each pin of a map another tool wrote.  A pin the design
# has no port on is held low: pin 11 of a registered GAL16V8 (13 of a
# GAL20V8) enables its registered outputs.  yosys then takes the model as
# it takes a netlist.

# gal_read_back MAP DIR writes into DIR what read_back promises, and:
#   gal.v    galfit's model of MAP, the module as the design names it
#   gal.il   the model as RTLIL
# and sets $part (GAL16V8, GAL20V8, GAL22V10, or a PAL's name, PAL16R4)
# and $read_by, what the model is.
gal_read_back() {
  fuse_map_notes "$1"
  find_galfit
  run_galfit model -i "$1" -o "$2/gal.v" -T "$tool" || exit 1
  part=$(sed -n '1s/^.* of the \([GP]AL[0-9VLR]*\) fuse map .*$/\1/p' "$2/gal.v")
  read_by="the model galfit makes of the $part fuse map"
  yosys -q -l "$2/gal.log" -p "read_verilog $2/gal.v; hierarchy -auto-top; proc; tribuf; opt_clean; write_rtlil $2/gal.il" \
    >/dev/null 2>&1 || die "yosys could not read galfit's model of $1$(yosys_reason "$2/gal.log")"
  netlist_ports "$2/gal.il" "$2/ports"
  netlist_registers "$2/gal.il" "$2/registers"
  # A bipolar PAL's flip-flops power up undefined: none is given a start.
  case $part in
    PAL*) (FLIP_FLOPS='t:__no_such_cell__' && netlist_model "$2/gal.il" "$2/ports" "$2") || exit 1 ;;
    *) netlist_model "$2/gal.il" "$2/ports" "$2" ;;
  esac
  mv -f "$2/model.v" "$2/device.v" || die "could not keep the model of $1"
}

# gal_vector_ports DIR: the ports of DIR/ports as a GAL's test vectors
# take them.  A pin that the map drives is an output, though it reads the
# pin back too (the model of another tool's map has it inout); an input
# pin that nothing reads is no part of a vector (another tool's map has a
# port for every pin, more than testv can enumerate).
gal_vector_ports() {
  sed -n 's/^  wire pin[0-9]* = \(.*\);$/\1/p' "$1/gal.v" >"$1/pins-read"
  awk 'FILENAME == ARGV[1] { read[$0] = 1; next }
    $1 == "port" { unread = $2 == "input" && $4 == "-" && !($3 in read) }
    unread { next }
    { sub(/^port inout /, "port output "); sub(/^bit inout /, "bit output "); print }' \
    "$1/pins-read" "$1/ports" >"$1/ports.vectors" && mv -f "$1/ports.vectors" "$1/ports" || exit 1
}

# gal_loop MODEL: what galfit's MODEL says of a loop of logic in its map,
# "pins 15 and 17 read their own logic back through the array", or nothing.
gal_loop() {
  sed -n 's/^\/\/ A loop: \(.*\) (a latch made of gates?)\.$/\1/p' "$1" | head -n 1
}

# What a simulation that ran out of time may have met in the map read
# back into DIR: ": pins 15 and 17 read ... , a loop that may never
# settle", or nothing.
gal_loop_said() {
  _loop=$(gal_loop "$1/gal.v")
  [ -z "$_loop" ] || printf '%s\n' ": $_loop, a loop that may never settle"
}
