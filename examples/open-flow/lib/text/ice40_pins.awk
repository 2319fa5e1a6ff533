# Reads the TQ144 package's table of pins from the iCE40 HX1K's chip
# database (its section alone), where nextpnr-ice40 put the I/O cells of
# the port bits (flowdata placed's "io NAME SITE" lines), the names
# nextpnr was given for port bits it cannot read as they are (lines "NAME
# GIVEN"), and the design's ports (flowdata ports's lines), and writes
# the record of where each port bit went: "top NAME", each port as "port
# DIRECTION NAME RANGE", then each bit as "DIRECTION BIT PIN".  The site
# of an I/O cell (Xx/Yy/ioz) is named as a package pin by the chip
# database's table of the TQ144 package; a bit whose pin is not found
# gets "-".
FILENAME == ARGV[1] {
  if (/^\.pins tq144/) { on = 1; next }
  if (/^\./) on = 0
  if (on && NF == 4) pin_at[$2 "/" $3 "/" $4] = $1
  next
}
FILENAME == ARGV[2] {
  if ($1 == "io") {
    site = $3; sub(/^X/, "", site); sub(/\/Y/, "/", site); sub(/\/io/, "/", site)
    pin_of[$2] = (site in pin_at) ? pin_at[site] : "-"
  }
  next
}
FILENAME == ARGV[3] { given[$1] = $2; next }
$1 == "top" || $1 == "port" { print; next }
$1 == "bit" {
  name = ($3 in given) ? given[$3] : $3
  print $2, $3, ((name in pin_of) ? pin_of[name] : "-")
}
