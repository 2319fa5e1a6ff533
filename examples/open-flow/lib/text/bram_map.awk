# Reads yosys's map of the iCE40's block RAM (ice40/brams_map.v) and
# writes it with each slice of the RAM's contents, slice_init(N), given
# as the concatenation of the bits of INIT that the function picks: the
# function, a loop of 256 steps for each of the 16 slices, takes yosys a
# fifth of a second each time it elaborates the map, and the map is
# elaborated twice for each kind of RAM a design has.  Where the function
# is not as this program knows it, the map is written as it is.
{ line[++lines] = $0; text = text $0 "\n" }
END {
  known = "function [255:0] slice_init;\n\tinput [3:0] idx;\n\tinteger i;\n\treg [7:0] ri;\n\treg [11:0] a;\n" \
    "\tfor (i = 0; i < 256; i = i + 1) begin\n\t\tri = i;\n\t\ta = {idx, ri[7:4], ri[0], ri[1], ri[2], ri[3]};\n" \
    "\t\tslice_init[i] = INIT[a];\n\tend\nendfunction\n"
  if (!index(text, known)) { printf "%s", text; exit }
  for (k = 1; k <= lines; k++) {
    out = line[k]
    while (match(out, /slice_init\([0-9]+\)/)) {
      idx = substr(out, RSTART + 11, RLENGTH - 12) + 0
      bits = ""
      for (i = 255; i >= 0; i--) {
        r = i % 16
        a = idx * 256 + int(i / 16) * 16 + (r % 2) * 8 + (int(r / 2) % 2) * 4 + (int(r / 4) % 2) * 2 + int(r / 8)
        bits = bits (i < 255 ? "," : "") "INIT[" a "]"
      }
      out = substr(out, 1, RSTART - 1) "{" bits "}" substr(out, RSTART + RLENGTH)
    }
    print out
  }
}
