# Reads the TQ144 package's table of pins from the iCE40 HX1K's chip
# database (its section alone), what holds state in a design (flowdata
# registers's lines) and the record of its pins (ice40_pins.awk's lines),
# and writes what jm says of the pins: those nextpnr-ice40
# chose (-v free: their bits, a blank either side of each), a line
# "chosen BIT PIN" each, for jm to say and keep in a pin file, and where
# that put a clock (the iCEstick's 12 MHz oscillator reaches the part on
# pin 21 alone); and each bit on a pad a PLL's clock comes in through
# (-v pads: the sites, such as "6/0/1 7/0/0"), which the part drives but
# icebox_vlog leaves out of what it reads back.
FILENAME == ARGV[1] {
  if (/^\.pins tq144/) { on = 1; next }
  if (/^\./) on = 0
  if (on && index(" " pads " ", " " $2 "/" $3 "/" $4 " ")) pll_pad[$1] = 1
  next
}
FILENAME == ARGV[2] { if ($1 == "clock") clock[$2] = 1; next }
$1 == "top" || $1 == "port" { next }
free != "" && index(free, " " $2 " ") {
  print "chosen", $2, $3
  if ($1 == "input" && ($2 in clock)) {
    if ($3 == 21) said[++lines] = "the clock " $2 " is on pin 21, the iCEstick's 12 MHz clock, as nextpnr-ice40 chose"
    else said[++lines] = "the clock " $2 " is on pin " $3 ", which nextpnr-ice40 chose; the iCEstick's 12 MHz clock is pin 21 (set_io " $2 " 21 in a pin file)"
  }
}
($3 in pll_pad) {
  said[++lines] = $2 " is on pin " $3 ", whose pad the PLL's clock comes through: the part drives it, but icebox_vlog cannot read it back, so T and S see it open (give it another pin in a pin file)"
}
END { for (k = 1; k <= lines; k++) print said[k] }
