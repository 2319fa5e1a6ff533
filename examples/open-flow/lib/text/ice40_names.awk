# Reads jm's record of a configuration (the design's names of the
# flip-flops of its logic cells, "flop X Y N NAME", and of its PLL and
# RAM, "box TYPE NAME X Y"), then twice the module icebox_vlog read back
# from it, and writes that module again with those names: each flip-flop
# (icebox_vlog marks it "/* FF X Y N */" and names it nNN) and each PLL
# and RAM (PLL_X_Y, ram40_X_Y) as the design named it, for a proof that
# pairs them.  A name the read-back uses itself (a port's, a net's) is
# left alone.
# The record may hold no names: the passes over the module are counted
# apart.
FILENAME == ARGV[1] {
  if ($1 == "flop" && NF == 5 && $5 !~ /^(n[0-9]+|io_.*)$/) name_at[$2 " " $3 " " $4] = $5
  if ($1 == "box") box[($2 == "ICESTORM_PLL" ? "PLL_" : "ram40_") $4 "_" $5] = $3
  next
}
FNR == 1 { pass++ }
pass == 1 && /^module / {
  line = $0; gsub(/[(),;]/, " ", line); n = split(line, header, " ")
  for (k = 1; k <= n; k++) if (header[k] ~ /^\\/) taken[substr(header[k], 2)] = 1
}
pass == 1 {
  if (match($0, /^\/\* FF +[0-9]+ +[0-9]+ +[0-9]+ \*\//)) {
    at = substr($0, 7, RLENGTH - 9); gsub(/ +/, " ", at); sub(/^ /, "", at); sub(/ $/, "", at)
    reg = $0; sub(/ <=.*/, "", reg); sub(/.* /, "", reg)
    if ((at in name_at) && reg ~ /^n[0-9]+$/ && !(name_at[at] in taken)) renamed[reg] = "\\" name_at[at] " "
  }
  next
}
{
  line = $0; text = ""
  while (match(line, /[A-Za-z_\\][A-Za-z0-9_$]*/)) {
    word = substr(line, RSTART, RLENGTH)
    text = text substr(line, 1, RSTART - 1)
    if (word in renamed) word = renamed[word]
    else if (word in box) word = "\\" box[word] " "
    text = text word
    line = substr(line, RSTART + RLENGTH)
  }
  print text line
}
