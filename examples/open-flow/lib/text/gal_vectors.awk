# Turns testv's vectors of a GAL fuse map into JEDEC test vectors, one
# character a pin in pin order, for galfit vectors.  Reads the map's pin
# notes ("PIN N NAME" lines; none for a map another tool wrote, whose
# ports are pN), testv's header (its clock:, inputs: and outputs: lines)
# and its vectors ("INPUTS OUTPUTS" a line).  Set pins (the pin count)
# with -v.
#
# An input drives 0 or 1, the clock pulses (C), an output expects H, L or
# Z (X where the simulation gave x); pin 11 (13) held low as the registered
# outputs' enable drives 0, the power pins are N and a pin the design
# does not use is X.  An input that no logic reads has no pin, and no
# part in a vector.
FILENAME == ARGV[1] {
  if ($1 == "PIN") { name = $0; sub(/^PIN [0-9]+ /, "", name); pin_of[name] = $2; note[$2] = name; named = 1 }
  next
}
FILENAME == ARGV[2] {
  if ($2 == "clock:") clock = $3
  else if ($2 == "inputs:" && $3 != "none") for (k = 3; k <= NF; k++) input[++inputs] = $k
  else if ($2 == "outputs:") for (k = 3; k <= NF; k++) output[++outputs] = $k
  next
}
FNR == 1 {
  # Each pin's part in a vector: a column of the inputs or outputs, or a
  # character of its own.
  for (p = 1; p <= pins; p++) fixed[p] = "X"
  if (named) {
    for (p in note) {
      if (note[p] == "(GND)" || note[p] == "(VCC)") fixed[p] = "N"
      else if (note[p] == "(OE held low)") fixed[p] = "0"
    }
  } else fixed[pins / 2] = fixed[pins] = "N"
  if (clock != "") fixed[pin(clock)] = "C"
  for (k = 1; k <= inputs; k++) in_pin[k] = pin(input[k], 1)
  for (k = 1; k <= outputs; k++) out_pin[k] = pin(output[k], 0)
  split("0 L 1 H z Z x X", words, " ")
  for (k = 1; k < 8; k += 2) expect[words[k]] = words[k + 1]
}
function pin(name, input) {
  if (named) {
    if (name in pin_of) return pin_of[name]
    if (input) return 0
    print "testv: the fuse map names no pin " name > "/dev/stderr"; exit 1
  }
  return substr(name, 2) + 0
}
{
  ins = (NF == 2) ? $1 : ""
  outs = $NF
  for (p = 1; p <= pins; p++) c[p] = fixed[p]
  for (k = 1; k <= inputs; k++) if (in_pin[k]) c[in_pin[k]] = substr(ins, k, 1)
  for (k = 1; k <= outputs; k++) c[out_pin[k]] = expect[substr(outs, k, 1)]
  line = ""
  for (p = 1; p <= pins; p++) line = line c[p]
  print line
}
