# Reads testv's ways of driving a design (bench.awk's "way N KIND RUN" and
# "flops WIDTH" lines), then twice what its testbench printed ("P WAY
# INPUTS OUTPUTS STATE" before the first edge, "V WAY ..." after each),
# and keeps the way that reaches the most: the most outputs that toggle,
# then the most output values seen, then the most flip-flops that
# toggle; the first of equals.  The second time through it writes that
# way's vectors, "INPUTS OUTPUTS" a line (without a blank when there are
# no inputs).  Set summary (a file) with -v: it gets "WAY KIND RUN
# OUTPUTS_TOGGLED OUTPUTS FLOPS_TOGGLED FLOPS".
# Whether a column has shown both values, bit by bit.
function note(w, kind_, text,   k, c) {
  for (k = 1; k <= length(text); k++) {
    c = substr(text, k, 1)
    if (c == "0") zero[w, kind_, k] = 1
    else if (c == "1") one[w, kind_, k] = 1
  }
}
function toggled(w, kind_, n,   k, count) {
  for (k = 1; k <= n; k++) if ((w, kind_, k) in zero && (w, kind_, k) in one) count++
  return count + 0
}
FNR == 1 { pass++ }
pass == 1 {
  if ($1 == "way") { ways++; kind[$2] = $3; run[$2] = $4 }
  if ($1 == "flops") flop_count = $2
  next
}
pass == 2 {
  # With inputs the line is MARK WAY IN OUT [STATE]; without, MARK WAY OUT [STATE].
  if (!fields) fields = NF
  w = $2; out = (fields - (flop_count ? 1 : 0) == 4) ? $4 : $3
  outputs = length(out)
  note(w, "out", out)
  if (flop_count) note(w, "state", $NF)
  if ($1 == "V" && seen[w] < 4096 && !((w, out) in values)) { values[w, out] = 1; seen[w]++ }
  next
}
pass == 3 && FNR == 1 {
  best = 1
  for (w = 1; w <= ways; w++) {
    score[w, 1] = toggled(w, "out", outputs); score[w, 2] = seen[w]; score[w, 3] = toggled(w, "state", flop_count)
    if (w == 1) continue
    for (k = 1; k <= 3; k++) {
      if (score[w, k] > score[best, k]) { best = w; break }
      if (score[w, k] < score[best, k]) break
    }
  }
  print best, kind[best], run[best] + 0, score[best, 1], outputs, score[best, 3], flop_count > summary
}
pass == 3 && $1 == "V" && $2 == best {
  if (fields - (flop_count ? 1 : 0) == 4) print $3, $4
  else print $3
}
