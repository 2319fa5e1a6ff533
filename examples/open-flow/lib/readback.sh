# Reading a device back from the configuration jm made of it, for sim and
# testv, which source this file after common.sh and netlist.sh: each
# device's reading is in a file of its own (ice40_readback.sh,
# gal_readback.sh), chosen by what the configuration holds.

# read_back CONFIG DIR: the device of CONFIG, read back into DIR: its
# module (device.v), the design's top module around it (wrapper.v), the
# design's ports (ports, as flowdata ports writes them) and its clocks and
# latches (registers).  Sets $device_kind (ice40, gal), $part (the part's
# name), $read_by (what the read-back is, for testv's header) and
# $described (what CONFIG is, as sim says it).
read_back() {
  if grep -q '^\.device ' "$1" && grep -q '^\.logic_tile ' "$1"; then
    . "$lib/ice40_readback.sh"
    device_kind=ice40 part=iCE40 read_by="what icebox_vlog reads back from the configuration"
    described="the iCE40 configuration read back by icebox_vlog"
    ice40_read_back "$1" "$2"
  elif is_fuse_map "$1"; then
    . "$lib/gal_readback.sh"
    device_kind=gal
    gal_read_back "$1" "$2"
    described="the $part fuse map modelled by galfit"
  else
    die "$1 is neither an iCE40 configuration nor a GAL fuse map"
  fi
}
