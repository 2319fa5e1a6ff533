# Reads nextpnr-ice40's log and writes each clock's Fmax, from the last
# report (after routing): "CLOCK FMAX VERDICT TARGET" a line.  nextpnr
# names a clock by its net, such as clk$SB_IO_IN_$glb_clk, which goes
# back to the design's name.
/Max frequency for clock / {
  name = $0; sub(/^[^']*'/, "", name); sub(/'.*/, "", name)
  sub(/\$SB_IO_IN.*/, "", name); sub(/_\$glb_clk$/, "", name)
  line = $0; sub(/^.*': */, "", line)
  split(line, word, /[ ()]+/)
  if (!(name in fmax)) order[++clocks] = name
  fmax[name] = word[1]; verdict[name] = word[3]; target[name] = word[5]
}
END { for (k = 1; k <= clocks; k++) print order[k], fmax[order[k]], verdict[order[k]], target[order[k]] }
