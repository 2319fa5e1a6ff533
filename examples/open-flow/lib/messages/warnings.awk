# Reads a yosys log and writes its warnings, each once, as lines of the
# tool's own: the latches it infers (signal and source line), then each
# Warning with the lines that explain it, its source line first where it
# names one.  Its note that an asynchronous reset value is not constant
# is left out (the caller says what that means: flowdata loads), and so
# is a loop of logic (lgc refuses it); its note on tri-state logic says
# what lgc makes of it.  Read after yosys_names.awk.
function flush() {
  if (text == "") return
  where = ""
  if (match(text, / \([^() ]+:[0-9]+\)\.?$/)) {
    where = substr(text, RSTART + 2, RLENGTH - 3); sub(/\)$/, "", where)
    text = substr(text, 1, RSTART - 1)
  }
  text = unescaped(text)
  line = (where != "" ? where ": " : "") "warning: " text
  if (!seen[line]++) print line
  text = ""
}
/^Latch inferred for signal / {
  flush()
  signal = $0; sub(/^[^`]*`/, "", signal); sub(/'.*/, "", signal)
  module = signal; sub(/\.[^.]*$/, "", module); sub(/^.*\./, "", signal)
  gsub(/\\/, "", signal); gsub(/\\/, "", module)
  where = $0; sub(/.*\$proc\$/, "", where); sub(/\$[0-9]+'.*/, "", where)
  line = where ": warning: a latch holds " signal " (module " module "): some path through its always block leaves it unassigned"
  if (!seen[line]++) print line
  next
}
/^Warning: Async reset value .* is not constant!$/ { flush(); next }
# A loop of logic is lgc's refusal, not a warning.
/^Warning: found logic loop in module / { flush(); skip = 1; next }
skip && /^    / { next }
{ skip = 0 }
/^Warning: Yosys has only limited support for tri-state logic/ {
  flush()
  text = "a driver of high impedance (z): kept as a tristate buffer with its enable where it drives " \
    "an output of the top module, made logic elsewhere" (index($0, " (") ? substr($0, index($0, " (")) : "")
  more = 0
  next
}
/^Warning: / { flush(); text = substr($0, 10); sub(/:$/, "", text); more = 0; next }
text != "" && /^    / { item = $0; sub(/^ +/, "", item); text = text (more++ ? ", " : ": ") item; next }
{ flush() }
END { flush() }
