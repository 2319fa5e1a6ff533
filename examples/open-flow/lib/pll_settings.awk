# Reads the PLLs of two files (yosys's RTLIL text of the PLL cells alone,
# after rtlil.awk: first the source's, then the design's) and writes
# "plls NAMES" (the source's PLLs), then, where they differ, one line
# "differ WHAT": how many PLLs each has, or each setting in which they
# differ with its value in each.
# A setting one side leaves out has the value the iCE40's cell library
# gives it; values are compared as numbers, strings as they are.
BEGIN {
  split("FEEDBACK_PATH SIMPLE PLLOUT_SELECT GENCLK DIVR 0 DIVF 0 DIVQ 0 FILTER_RANGE 0", words, " ")
  for (k = 1; k < 12; k += 2) { setting[++settings] = words[k]; fallback[words[k]] = words[k + 1] }
}
function value(text,   digits, n, k, total) {
  if (text ~ /^"/) { gsub(/"/, "", text); return text }
  if (text ~ /^[0-9]+'[01]+$/) {
    digits = substr(text, index(text, "'") + 1); total = 0
    for (k = 1; k <= length(digits); k++) total = total * 2 + substr(digits, k, 1)
    return total
  }
  return text + 0
}
FNR == 1 { side++ }
{ rtlil_line() }
cell_done && last_type ~ /^SB_PLL40_/ {
  plls[side]++
  if (side == 1) names = names (names == "" ? "" : ", ") cell_name
  for (k = 1; k <= settings; k++) {
    name = setting[k]
    got[side, name] = (name in param) ? value(param[name]) : fallback[name]
  }
}
END {
  if (names != "") print "plls", names
  if (plls[1] != plls[2]) { print "differ", plls[1] + 0, "PLLs in the source,", plls[2] + 0, "in the design"; exit }
  for (k = 1; k <= settings; k++)
    if (got[1, setting[k]] != got[2, setting[k]])
      differ = differ (differ == "" ? "" : "; ") setting[k] " " got[1, setting[k]] " in the source, " got[2, setting[k]] " in the design"
  if (differ != "") print "differ", differ
}
