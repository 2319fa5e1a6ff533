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
    . "$lib/devices/ice40_readback.sh"
    device_kind=ice40 part=iCE40 read_by="what icebox_vlog reads back from the configuration"
    described="the iCE40 configuration read back by icebox_vlog"
    ice40_read_back "$1" "$2"
  elif is_fuse_map "$1"; then
    . "$lib/devices/gal_readback.sh"
    device_kind=gal
    gal_read_back "$1" "$2"
    described="the $part fuse map modelled by galfit"
  else
    die "$1 is neither an iCE40 configuration nor a GAL fuse map"
  fi
}

# kept_read CONFIG OUT COMMAND...: what COMMAND, which reads CONFIG back,
# writes to standard output, into OUT; its status is COMMAND's.  The
# reading is kept beside CONFIG (.NAME.readback), to be taken by the next
# step that reads the same CONFIG back in place of COMMAND: its first line
# names the SHA-256 of CONFIG and the program that read it, and a kept
# reading is taken only where both are as they are now.  Where the folder
# cannot be written, nothing is kept.
kept_read() {
  _config=$1 _out=$2
  shift 2
  case $_config in */*) _kept=${_config%/*}/.${_config##*/}.readback ;; *) _kept=.$_config.readback ;; esac
  _sum=$(sha256sum <"$_config") || return 1
  _reader=$(command -v "$1") && _reader="$_reader $(stat -L -c '%s %Y' "$_reader")" || return 1
  _key="read back by druv's open flow: sha256 ${_sum%% *}; $_reader"
  if [ -f "$_kept" ] && IFS= read -r _line <"$_kept" && [ "$_line" = "$_key" ]; then
    sed 1d "$_kept" >"$_out" && return 0
  fi
  "$@" >"$_out" || return
  _fresh=$(mktemp "$_kept.XXXXXX" 2>/dev/null) || return 0
  { printf '%s\n' "$_key" && cat "$_out"; } >"$_fresh" 2>/dev/null && mv -f "$_fresh" "$_kept" 2>/dev/null ||
    rm -f "$_fresh"
  return 0
}
