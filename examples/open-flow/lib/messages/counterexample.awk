# Reads the output of yosys's sat that found a model for the base case of
# a proof (its table of signals a step, -show-ports on the miter of two
# sides whose pins tristate_map.v made) and writes the counterexample, a
# line a step up to the first where the two files' pins differ: the
# inputs (no clock where a step is a clock cycle) and the level from
# outside of each pin that either side floats, then the pins of each side,
# z for a bit that floats.  Writes "first = STEP" to standard error, and
# the same steps as a waveform (VCD) into the file vcd.  Set with -v:
# stepped (a step is a clock cycle), registers (how many there are),
# edge (falling where it clocks on that edge) and vcd; in the
# environment, source_name and design_name (the two files) and
# clock_name (the clock of a stepped proof).
BEGIN { source = ENVIRON["source_name"]; design = ENVIRON["design_name"]; clocks = ENVIRON["clock_name"] }
/model found for base case: FAIL/ || /model found: FAIL/ { on = 1; next }
!on || NF != 5 || $1 !~ /^[0-9]+$/ { next }
{
  name = $2; sub(/^\\/, "", name)
  step = $1 + 0; if (step > steps) steps = step
  if (name == "trigger") { differs[step] = ($5 == "1"); next }
  if (!(name in seen)) { seen[name] = 1; names[++count] = name }
  value[step, name] = $5
}

# The pin of bit OFFSET (0 the rightmost) of the port NAME of SIDE: NAME
# itself for a port of one bit, else NAME[OFFSET].
function pin(side, name, width, offset) {
  if (width == 1 && ((side "_" name ".pad.en") in seen)) return name
  return name "[" offset "]"
}
# The value of the port NAME of SIDE in STEP, z where a bit floats.
function shown(side, name, step,   bits, width, k, p, text) {
  bits = value[step, side "_" name]; width = length(bits); text = ""
  for (k = 1; k <= width; k++) {
    p = pin(side, name, width, width - k)
    text = text (value[step, side "_" p ".pad.en"] == "0" ? "z" : substr(bits, k, 1))
  }
  return text
}
function floats(p, step) { return value[step, "gold_" p ".pad.en"] == "0" || value[step, "gate_" p ".pad.en"] == "0" }
# VCD identifiers, from the printable characters.
function vcd_id(n,   text) {
  text = ""
  do { text = text sprintf("%c", 33 + n % 94); n = int(n / 94) } while (n > 0)
  return text
}
function vcd_var(name, width, key) {
  id[key] = vcd_id(vars++)
  print "$var wire " width " " id[key] " " name " $end" > vcd
}
function vcd_value(key, bits) {
  if (length(bits) == 1) print bits id[key] > vcd
  else print "b" bits " " id[key] > vcd
}

END {
  # The signals by kind, in sat's order (by name).
  for (n = 1; n <= count; n++) {
    name = names[n]
    if (name ~ /^in_/) {
      bare = substr(name, 4)
      if (bare ~ /\.pad\.ext$/) { sub(/\.pad\.ext$/, "", bare); ext[++exts] = bare }
      # An inout port is an output of the miter; its input is unused.
      else if (!(("gold_" bare) in seen) && !(stepped && bare == clocks)) input[++inputs] = bare
    } else if (name ~ /^gold_/ && name !~ /\.pad\.en$/) output[++outputs] = substr(name, 6)
  }
  if (!registers) unit = ""
  else if (stepped) {
    unit = "cycle "
    print "a line a clock cycle from power-up: the inputs before its edge, then the outputs of each file, z where it floats"
  } else {
    unit = "step "
    print "a line a step from power-up (each clock an input like the others): the inputs, then the outputs of each file, z where it floats"
  }
  for (k = 1; k <= steps; k++) {
    ins = ""
    for (n = 1; n <= inputs; n++) ins = ins " " input[n] "=" value[k, "in_" input[n]]
    for (n = 1; n <= exts; n++)
      if (floats(ext[n], k)) ins = ins " " ext[n] "(outside)=" value[k, "in_" ext[n] ".pad.ext"]
    gold = gate = ""
    for (n = 1; n <= outputs; n++) {
      gold = gold " " output[n] "=" shown("gold", output[n], k)
      gate = gate " " output[n] "=" shown("gate", output[n], k)
    }
    line = (unit != "" ? unit k ":" ins : substr(ins, 2)) " -> " source ":" gold "; " design ":" gate
    if (differs[k]) line = line " (differs)"
    print line
    last = k
    if (differs[k]) { first = k; break }
  }
  print "first = " first > "/dev/stderr"
  if (vcd == "") exit
  print "$comment the counterexample of a proof that " design " behaves as " source \
    ": the inputs, the level from outside of each pin that floats, then the pins of each $end" > vcd
  print "$timescale 1ns $end" > vcd
  print "$scope module counterexample $end" > vcd
  print "$scope module inputs $end" > vcd
  clocked = stepped && registers && clocks != ""
  if (clocked) vcd_var(clocks, 1, "clock")
  for (n = 1; n <= inputs; n++) vcd_var(input[n], length(value[1, "in_" input[n]]), "in_" input[n])
  print "$upscope $end" > vcd
  # The outside's level of each pin that floats in some step.
  print "$scope module outside $end" > vcd
  for (n = 1; n <= exts; n++)
    for (k = 1; k <= last; k++)
      if (floats(ext[n], k)) { outside[n] = 1; vcd_var(ext[n], 1, "ext_" ext[n]); break }
  print "$upscope $end" > vcd
  split("gold source gate design", sides, " ")
  for (s = 1; s <= 3; s += 2) {
    print "$scope module " sides[s + 1] " $end" > vcd
    for (n = 1; n <= outputs; n++) vcd_var(output[n], length(value[1, sides[s] "_" output[n]]), sides[s] "_" output[n])
    print "$upscope $end" > vcd
  }
  print "$upscope $end" > vcd
  print "$enddefinitions $end" > vcd
  for (k = 1; k <= last; k++) {
    print "#" (k - 1) * 10 > vcd
    if (clocked) vcd_value("clock", edge == "falling" ? "1" : "0")
    for (n = 1; n <= inputs; n++) vcd_value("in_" input[n], value[k, "in_" input[n]])
    for (n = 1; n <= exts; n++) if (n in outside) vcd_value("ext_" ext[n], value[k, "in_" ext[n] ".pad.ext"])
    for (s = 1; s <= 3; s += 2)
      for (n = 1; n <= outputs; n++) vcd_value(sides[s] "_" output[n], shown(sides[s], output[n], k))
    if (clocked) { print "#" (k - 1) * 10 + 5 > vcd; vcd_value("clock", edge == "falling" ? "0" : "1") }
  }
  print "#" last * 10 > vcd
}
