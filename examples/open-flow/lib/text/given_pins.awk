# Reads the names given to port bits ("BIT GIVEN", given_names.awk's
# lines), then a pin file, and writes the pin file again with each
# set_io line naming the bit by its given name.
FILENAME == ARGV[1] { given[$1] = $2; next }
$1 == "set_io" { for (k = 2; k <= NF; k++) if ($k in given) $k = given[$k] }
{ print }
