# Reads the names given to port bits (lines "NAME GIVEN"), then a design
# as yosys writes it in JSON, and writes the design again without the
# offset of each wire of a given name: single bits, which nextpnr-ice40
# would otherwise index.
FILENAME == ARGV[1] { given["\"" $2 "\": {"] = 1; next }
/^        "[^"]*": \{$/ { key = $0; sub(/^ +/, "", key) }
(key in given) && /^ *"offset": -?[0-9]+,$/ { next }
{ print }
