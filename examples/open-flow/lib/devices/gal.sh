# jm's devices gal16v8, gal20v8 and gal22v10 (atf16v8b, atf20v8b and
# atf22v10c take the same fuse maps): simple PLDs programmed from a JEDEC
# fuse map.  jm
# sources this file after common.sh, having read its options ($in, $out,
# $device, $pins, $frequency, $collapse) and made $work; for a netlist it
# has checked it, and written its ports to $work/ports before device_map.
#
# galfit, the project's GAL fitter, does the work: it reads the netlist
# (yosys makes the two-level covers), places the pins (those of the pin
# file first), writes the fuse map with notes that name every pin, and
# lists the equations of a fit or of any fuse map.  What does not fit or
# cannot be built it refuses in one line of its own, which begins "jm: ";
# jm passes it on with galfit's status.  Every file is made in $work and
# kept whole (common.sh's keep), so a refusal leaves nothing behind.

# The part as its maker names it: GAL16V8, ATF22V10C.
gal_part() { echo "$device" | tr a-z A-Z; }

# -f and -m have no meaning for a GAL's fit.
gal_options() {
  [ -z "$frequency" ] ||
    die "-f sets the clock to reach on the iCE40; the $(gal_part) has no timing for jm to check"
  [ -n "$collapse" ] ||
    die "-m lists each gate of a netlist; a listing for the $(gal_part) is of its fit (-e)"
}

# galfit COMMAND ARGUMENTS..., its messages as jm's; ends jm with its
# status when it refuses.
gal_run() {
  find_galfit
  run_galfit "$@" -T jm || exit $?
}

# OUT from the file galfit wrote in $work.
gal_keep() { keep "$work/$1" "$out"; }

device_map() {
  gal_options
  set -- fit -i "$in" -o "$work/map.jed" -d "$device"
  [ -z "$pins" ] || set -- "$@" -p "$pins"
  gal_run "$@"
  gal_keep map.jed
  say "$in mapped onto the $(gal_part)${pins:+ with the pins of $pins}: fuse map $out"
}

# The listing of the fit, with the pin file the fit would take.
device_listing() {
  gal_options
  pin_file
  set -- list -i "$in" -o "$work/listing" -d "$device"
  [ -z "$pins" ] || set -- "$@" -p "$pins"
  gal_run "$@"
  gal_keep listing
  say "equations of $in fitted to the $(gal_part) written to $out"
}

# The listing of a fuse map, ours or another tool's: the device is the one
# its QF field gives, or -d where a PAL's fuse count leaves a choice.
gal_map_listing() {
  fuse_map_notes "$in"
  set -- list -i "$in" -o "$work/listing"
  [ -z "$device" ] || set -- "$@" -d "$device"
  gal_run "$@"
  gal_keep listing
  say "equations of the fuse map $in written to $out"
}

# Whether MAP is a PAL's fuse map: one of 2048 fuses (a PAL16's) or 2560
# (a PAL20's).
pal_map() {
  case $(tr -d '\r\n' <"$1" | LC_ALL=C grep -a -o '\*QF[0-9]*' | head -n 1) in
    '*QF2048' | '*QF2560') return 0 ;;
  esac
  return 1
}

# The GAL map that replaces the PAL of the map $in, on its pins: -d names
# the GAL, or the PAL where the map does not say which it is.
gal_refit() {
  fuse_map_notes "$in"
  gal_run refit -i "$in" -o "$work/refit.jed" -d "$device"
  _gal=$(tr -d '\r' <"$work/refit.jed" | sed -n 's/^Device: //p' | head -n 1)
  gal_keep refit.jed
  say "the $_gal fuse map that replaces $in written to $out"
}
