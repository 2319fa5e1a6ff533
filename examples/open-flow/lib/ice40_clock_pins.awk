# Reads what holds state in a design (registers.awk's lines), then the
# record of its pins (ice40_pins.awk's lines), and says where each clock
# went that nextpnr-ice40 placed itself (-v free: the bits it placed, a
# blank either side of each): the iCEstick's 12 MHz oscillator reaches
# the part on pin 21 alone.
FILENAME == ARGV[1] { if ($1 == "clock") clock[$2] = 1; next }
$1 == "input" && ($2 in clock) && index(free, " " $2 " ") {
  if ($3 == 21) printf "the clock %s is on pin 21, the iCEstick's 12 MHz clock, as nextpnr-ice40 chose\n", $2
  else printf "the clock %s is on pin %s, which nextpnr-ice40 chose; the iCEstick's 12 MHz clock is pin 21 (set_io %s 21 in a pin file)\n", $2, $3, $2
}
