# Reads the flip-flops with an asynchronous load that yosys made of a
# design (RTLIL text, after rtlil.awk) and writes a line for each, saying
# what it means: where the always block is, which signal loads which
# register, and, where the source tests that signal the other way round
# from the edge it names, that this is a reset of the wrong sense.  The
# sources are read at the place each cell's src attribute gives.
$1 == "attribute" && $2 == "\\src" { src = $3; gsub(/"/, "", src) }
{ rtlil_line() }
!cell_done { next }
last_type ~ /^\$_?(aldff|aldffe|ALDFF|ALDFFE)/ {
  q = conn["Q"]; sub(/ .*/, "", q); q = rtlil_name(q)
  signal = conn["ALOAD"]; sub(/ .*/, "", signal); signal = rtlil_name(signal)
  low = param["ALOAD_POLARITY"] ~ /0$/
  where = src; sub(/\.[0-9]+-.*$/, "", where); sub(/\.[0-9]+$/, "", where)
  file = where; sub(/:[0-9]+$/, "", file)
  first = where; sub(/^.*:/, "", first)
  last = src; sub(/^.*-/, "", last); sub(/\..*$/, "", last)
  tested = tested_as(file, first + 0, last + 0, signal)
  meaning = "a flip-flop with an asynchronous load, which the iCE40 cannot build"
  if (low && tested == "high")
    line = signal " resets " q " on its falling edge but is tested high: " meaning
  else if (!low && tested == "low")
    line = signal " resets " q " on its rising edge but is tested low: " meaning
  else
    line = signal " sets " q " to a value that is not constant while " (low ? "low" : "high") ": " meaning
  print where ": warning: " line
}

# How the first if of lines FIRST to LAST of FILE tests SIGNAL: "high"
# for if (signal), "low" for if (!signal), else "".
function tested_as(file, first, last, signal,   text, n, line, condition) {
  n = 0
  while ((getline line < file) > 0) if (++n >= first && n <= last) text = text " " line
  close(file)
  if (!match(text, /[^A-Za-z0-9_$]if[ \t]*\(/)) return ""
  condition = substr(text, RSTART + RLENGTH)
  sub(/\).*/, "", condition); gsub(/[ \t]/, "", condition)
  if (condition == signal || condition == signal "==1'b1" || condition == signal "==1") return "high"
  if (condition == "!" signal || condition == "~" signal || condition == signal "==1'b0" || condition == signal "==0")
    return "low"
  return ""
}
