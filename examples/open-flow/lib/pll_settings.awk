# Reads the PLLs of two files (yosys's RTLIL text of the PLL cells alone,
# after rtlil.awk: first the source's, then the design's) and writes
# "plls NAMES" (the source's PLLs), then, where they differ, one line
# "differ WHAT": how many PLLs each has, or for each PLL in turn its kind
# and each setting in which they differ with its value in each.  The
# settings are every parameter the device's bits hold (not
# EXTERNAL_DIVIDE_FACTOR, a note for the tools) and BYPASS, which sends
# the input clock straight out, where it is tied to a constant.
# A setting one side leaves out has the value the iCE40's cell library
# gives it; values are compared as numbers, strings as they are.
BEGIN {
  split("FEEDBACK_PATH SIMPLE DELAY_ADJUSTMENT_MODE_FEEDBACK FIXED DELAY_ADJUSTMENT_MODE_RELATIVE FIXED " \
    "SHIFTREG_DIV_MODE 0 FDA_FEEDBACK 0 FDA_RELATIVE 0 PLLOUT_SELECT GENCLK PLLOUT_SELECT_PORTA GENCLK " \
    "PLLOUT_SELECT_PORTB GENCLK DIVR 0 DIVF 0 DIVQ 0 FILTER_RANGE 0 ENABLE_ICEGATE 0 ENABLE_ICEGATE_PORTA 0 " \
    "ENABLE_ICEGATE_PORTB 0 TEST_MODE 0 BYPASS 0", words, " ")
  for (k = 1; k in words; k += 2) { setting[++settings] = words[k]; fallback[words[k]] = words[k + 1] }
}
function value(text,   digits, n, k, total) {
  if (text ~ /^"/) { gsub(/"/, "", text); return text }
  if (text ~ /^[0-9]+'[01]+$/) {
    digits = substr(text, index(text, "'") + 1); total = 0
    for (k = 1; k <= length(digits); k++) total = total * 2 + substr(digits, k, 1)
    return total
  }
  if (text ~ /^[0-9]+$/) return text + 0
  return "a signal"
}
FNR == 1 { side++ }
{ rtlil_line() }
cell_done && last_type ~ /^SB_PLL40_/ {
  n = ++plls[side]
  if (side == 1) names = names (names == "" ? "" : ", ") cell_name
  kind[side, n] = last_type
  for (k = 1; k <= settings; k++) {
    name = setting[k]
    if (name in param) got[side, n, name] = value(param[name])
    else if (name in conn) got[side, n, name] = value(conn[name])
    else got[side, n, name] = fallback[name]
  }
}
END {
  if (names != "") print "plls", names
  if (plls[1] != plls[2]) { print "differ", plls[1] + 0, "PLLs in the source,", plls[2] + 0, "in the design"; exit }
  for (n = 1; n <= plls[1]; n++) {
    if (kind[1, n] != kind[2, n])
      differ = differ (differ == "" ? "" : "; ") kind[1, n] " in the source, " kind[2, n] " in the design"
    for (k = 1; k <= settings; k++) {
      name = setting[k]
      if (got[1, n, name] != got[2, n, name] && got[1, n, name] != "a signal" && got[2, n, name] != "a signal")
        differ = differ (differ == "" ? "" : "; ") name " " got[1, n, name] " in the source, " got[2, n, name] " in the design"
    }
  }
  if (differ != "") print "differ", differ
}
