# Reads a yosys log and writes its first error in the design's terms, then
# a line "at FILE LINE" when the error names a place in a source file.
# The environment gives source (the top file) and top (its module),
# which -v would read with its escapes.  Read after yosys_names.awk.
BEGIN { source = ENVIRON["source"]; top = ENVIRON["top"] }
/ERROR: / {
  line = $0
  if (line ~ /^ERROR: Module `.*' referenced in module `.*' in cell .* is not part of the design\.$/) {
    split(line, part, /[`']/)
    line = "the module " unescaped(part[2]) ", used in " unescaped(part[4]) ", is defined in no .v or .sv file beside " \
      source " (testbenches, *_tb.v and *_tb.sv, are not read)"
    if (part[2] ~ /^\\?SB_/) line = line ", and is no cell of the iCE40"
  } else if (line ~ /ERROR: Can.t find object for defparam `/) {
    sub(/^.*defparam `/, "", line); sub(/`!$/, "", line)
    line = "the top module " top " has no parameter " unescaped(line)
  } else if (sub(/^ERROR: /, "", line)) {
    line = unescaped(line)
  } else {
    # FILE:LINE: ERROR: MESSAGE, the file's name as it is.
    place = line; sub(/: ERROR: .*/, "", place)
    line = place ": " unescaped(substr(line, length(place) + 10))
    if (match(place, /:[0-9]+$/)) where = "at " substr(place, 1, RSTART - 1) " " substr(place, RSTART + 1)
  }
  print line
  if (where != "") print where
  exit
}
