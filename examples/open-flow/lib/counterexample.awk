# Reads the output of yosys's sat that found a model for the base case of
# a proof (its table of signals a step) and writes the counterexample, a
# line a step up to the first where the two files' outputs differ: the
# inputs (no clock where a step is a clock cycle), then the outputs of
# each side.  Writes "first = STEP" to standard error.  Set with -v:
# source and design (the two files), stepped (a step is a clock cycle),
# registers (how many there are) and clocks (the clock of a stepped
# proof).
/model found for base case: FAIL/ || /model found: FAIL/ { on = 1; next }
!on || NF != 5 || $1 !~ /^[0-9]+$/ { next }
{
  name = $2; sub(/^\\/, "", name); value = $5
  step = $1 + 0; if (step > steps) steps = step
  if (name == "trigger") differs[step] = (value == "1")
  else if (sub(/^in_/, "", name)) { if (!(stepped && name == clocks)) ins[step] = ins[step] " " name "=" value }
  else if (sub(/^gold_/, "", name)) gold[step] = gold[step] " " name "=" value
  else if (sub(/^gate_/, "", name)) gate[step] = gate[step] " " name "=" value
}
END {
  if (!registers) unit = ""
  else if (stepped) { unit = "cycle "; print "a line a clock cycle from power-up: the inputs before its edge, then the outputs of each file" }
  else { unit = "step "; print "a line a step from power-up (each clock an input like the others): the inputs, then the outputs of each file" }
  for (k = 1; k <= steps; k++) {
    line = (unit != "" ? unit k ":" ins[k] : substr(ins[k], 2)) " -> " source ":" gold[k] "; " design ":" gate[k]
    if (differs[k]) line = line " (differs)"
    print line
    if (differs[k]) { first = k; break }
  }
  print "first = " first > "/dev/stderr"
}
