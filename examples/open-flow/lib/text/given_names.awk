# Reads the names of the ports indexed below 0, one a line, then a
# design's ports (flowdata ports's lines), and writes for each bit of those
# ports the name nextpnr-ice40 is given for it, "BIT GIVEN": s[-4] as
# s_neg_4, s[2] as s_2.
FILENAME == ARGV[1] { negative[$1] = 1; next }
$1 == "bit" { base = $3; sub(/\[.*/, "", base) }
$1 == "bit" && (base in negative) {
  given = $3; sub(/\[-/, "_neg_", given); sub(/\[/, "_", given); sub(/\]$/, "", given)
  print $3, given
}
