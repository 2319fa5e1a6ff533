# Reads a design's ports (flowdata ports's lines), then a pin file of set_io
# lines, and checks that every name the pin file gives a pin is a port
# bit of the design (set_io -nowarn excepted, which asks for no such
# check).  Writes "free BITS" for the bits it leaves without a pin, or
# on a name that is no port bit, the reason, with status 1.  The
# environment gives pins (the pin file's name) and design (the
# netlist's), which -v would read with its escapes.
BEGIN { pins = ENVIRON["pins"]; design = ENVIRON["design"] }
FNR == NR { if ($1 == "bit") { port[$3] = 1; order[++bits] = $3 }; next }
{ sub(/#.*/, "") }
$1 == "set_io" {
  nowarn = 0
  for (k = 2; k <= NF && $k ~ /^-/; k++)
    if ($k == "-nowarn") nowarn = 1
    else k++  # an option with its value, such as -pullup yes
  if (k > NF) next
  if (!(($k) in port) && !nowarn) {
    printf "the pin file %s names %s (line %d), which is no port of %s\n", pins, $k, FNR, design
    failed = 1
    exit 1
  }
  pinned[$k] = 1
}
END {
  if (failed) exit 1
  for (k = 1; k <= bits; k++) if (!(order[k] in pinned)) free = free " " order[k]
  if (free != "") print "free" free
}
