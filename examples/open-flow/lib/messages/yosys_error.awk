# Reads a yosys log and writes its first error in the design's terms, then
# a line "at FILE LINE" when the error names a place in a source file.
# The environment gives source (the top file) and top (its module),
# which -v would read with its escapes.
BEGIN { source = ENVIRON["source"]; top = ENVIRON["top"] }
/ERROR: / {
  line = $0
  if (line ~ /^ERROR: Module `.*' referenced in module `.*' in cell .* is not part of the design\.$/) {
    split(line, part, /[`']/)
    gsub(/\\/, "", part[2]); gsub(/\\/, "", part[4])
    line = "the module " part[2] ", used in " part[4] ", is defined in no .v or .sv file beside " source \
      " (testbenches, *_tb.v and *_tb.sv, are not read)"
    if (part[2] ~ /^SB_/) line = line ", and is no cell of the iCE40"
  } else if (line ~ /ERROR: Can.t find object for defparam `/) {
    sub(/^.*defparam `/, "", line); sub(/`!$/, "", line)
    line = "the top module " top " has no parameter " line
  } else if (!sub(/^ERROR: /, "", line)) {
    place = line; sub(/: ERROR: .*/, "", place)
    sub(/: ERROR: /, ": ", line)
    if (match(place, /:[0-9]+$/)) where = "at " substr(place, 1, RSTART - 1) " " substr(place, RSTART + 1)
  }
  gsub(/\\/, "", line)
  print line
  if (where != "") print where
  exit
}
