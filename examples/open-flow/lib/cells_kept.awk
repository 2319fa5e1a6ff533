# Reads a netlist in RTLIL text and writes, where it declares cells of
# the iCE40 (blackbox modules, as lgc keeps them), what lgc says of them:
# "the iCE40 cell SB_GB kept as it is", or of several, as they are.
/^attribute \\blackbox 1$/ { boxed = 1; next }
$1 == "module" {
  if (boxed) { name = $2; sub(/^\\/, "", name); list = list (n++ ? ", " : "") name }
  boxed = 0
}
END {
  if (n == 1) print "the iCE40 cell " list " kept as it is"
  else if (n) print "the iCE40 cells " list " kept as they are"
}
