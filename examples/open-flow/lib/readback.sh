# Reading a device back from the configuration jm made of it, for sim and
# testv, which source this file after common.sh: each device's reading
# is in a file of its own (ice40_readback.sh), chosen by what the
# configuration holds.

# read_back CONFIG DIR: the device of CONFIG, read back into DIR: its
# module (device.v), the design's top module around it (wrapper.v), the
# design's ports (ports, as ports.awk writes them) and its clocks and
# latches (registers).
read_back() {
  if grep -q '^\.device ' "$1" && grep -q '^\.logic_tile ' "$1"; then
    . "$lib/ice40_readback.sh"
    ice40_read_back "$1" "$2"
  else
    die "$1 is not an iCE40 configuration"
  fi
}
