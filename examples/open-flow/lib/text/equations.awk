# Reads the ports of a design (flowdata ports's lines) and then its logic as
# Berkeley ABC writes it in BLIF, and writes each output as an equation:
# a sum of products ("!" NOT, "*" AND, "+" OR), its literals in the order
# of the design's inputs.  Each .names block is one node: its inputs,
# then one line a product term (input values 1, 0 or - for absent, then
# the output value).
function flush() {
  if (node == "") return
  if (terms == "") terms = "0"
  else if (negated) terms = "!(" terms ")"
  printf "%s = %s;\n", node, terms
  node = ""
}
FILENAME == ARGV[1] {
  if ($1 == "bit" && $2 == "input") { inorder = inorder " " $3; rank[$3] = ++inputs }
  if ($1 == "bit" && $2 == "output") outorder = outorder " " $3
  next
}
FNR == 1 { printf "INORDER =%s;\nOUTORDER =%s;\n", inorder, outorder }
/\\$/ { held = held substr($0, 1, length($0) - 1) " "; next }
{ $0 = held $0; held = "" }
$1 == ".names" {
  flush()
  node = $NF; width = NF - 2; terms = ""; negated = 0
  # Column order for printing: the design's inputs first, in their order.
  for (k = 1; k <= width; k++) {
    column[k] = k; name[k] = $(k + 1)
    key[k] = (name[k] in rank) ? rank[name[k]] : 100000 + k
  }
  for (k = 2; k <= width; k++)
    for (m = k; m > 1 && key[column[m - 1]] > key[column[m]]; m--) {
      swap = column[m]; column[m] = column[m - 1]; column[m - 1] = swap
    }
  pad = sprintf("%" (length(node) + 1) "s", "")
  print ""
  next
}
/^\./ { flush(); next }
node != "" && NF > 0 {
  if (width == 0) { if ($1 == "1") terms = "1"; next }
  if ($2 == "0") negated = 1
  term = ""
  for (k = 1; k <= width; k++) {
    bit = substr($1, column[k], 1)
    if (bit == "-") continue
    term = term (term == "" ? "" : " * ") (bit == "0" ? "!" : "") name[column[k]]
  }
  if (term == "") term = "1"
  terms = terms (terms == "" ? "" : "\n" pad "+ ") term
}
END { flush() }
