# Reads the design nextpnr-ice40 placed and routed (the JSON of --write)
# and writes where its parts went: "io NAME X/Y/Z" for the I/O cell of
# each port bit (nextpnr names it "NAME$sb_io"; an SB_IO of the design's
# own is found by the net on its pin), "flop X Y N NET" for each logic
# cell whose flip-flop is used, NET the design's name of the net it
# drives (left out where that name is yosys's or nextpnr's own, with a $
# in it), and "box TYPE NAME X Y" for each PLL and block RAM, NAME the
# design's (nextpnr adds _PLL or _RAM to it).  The JSON comes as
# nextpnr writes it: a key a line, cells and nets at eight blanks in.
function unquoted(text) { gsub(/^ *"|"[:,]? *\{?$|",?$/, "", text); return text }
/^      "cells": \{$/ { part = "cells"; next }
/^      "netnames": \{$/ { part = "nets"; next }
/^      "[a-z_]+": \{$/ { part = ""; next }
part != "" && /^        "[^"]*": \{$/ {
  name = unquoted($0); type = ""; bel = ""; dff = 0; out = ""; pad = ""
  next
}
part == "cells" {
  if ($1 == "\"type\":") type = unquoted($2)
  else if ($1 == "\"NEXTPNR_BEL\":") bel = unquoted($2)
  else if ($1 == "\"DFF_ENABLE\":") dff = unquoted($2) == "1"
  else if ($1 == "\"O\":" && $2 == "[") out = $3
  else if ($1 == "\"PACKAGE_PIN\":" && $2 == "[") pad = $3
  else if (/^        \},?$/) {
    split(bel, at, "/"); sub(/^X/, "", at[1]); sub(/^Y/, "", at[2])
    if (name ~ /\$sb_io$/) { sub(/\$sb_io$/, "", name); print "io", name, bel }
    else if (type == "SB_IO" && pad != "") pad_at[pad] = bel
    else if (type == "ICESTORM_LC" && dff && out != "") { sub(/^lc/, "", at[3]); flop[out] = at[1] " " at[2] " " at[3] }
    else if (type == "ICESTORM_PLL" || type == "ICESTORM_RAM") {
      sub(/_(PLL|RAM)$/, "", name)
      print "box", type, name, at[1], at[2]
    }
  }
  next
}
part == "nets" && $1 == "\"bits\":" && (($3) in flop) && name !~ /\$/ { print "flop", flop[$3], name; delete flop[$3] }
part == "nets" && $1 == "\"bits\":" && (($3) in pad_at) { print "io", name, pad_at[$3]; delete pad_at[$3] }
