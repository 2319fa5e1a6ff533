# Reads what Icarus Verilog says of a design's files and writes the errors
# it finds in FILE (file in the environment, which keeps its backslashes)
# after line AFTER (-v after), one a line as
# "FILE:LINE: MESSAGE", in the order of their lines, the first MORE (-v
# more) of them.  Where Icarus says more than one thing of a line, the
# most telling is kept: a named error over a bare "syntax error".
BEGIN { file = ENVIRON["file"] }
{
  if (index($0, file ":") != 1) next
  rest = substr($0, length(file) + 2)
  if (!match(rest, /^[0-9]+: /)) next
  number = substr(rest, 1, RLENGTH - 2) + 0
  text = substr(rest, RLENGTH + 1)
  if (number <= after) next
  named = sub(/^error: /, "", text)
  if (text ~ /^warning: /) next
  if (!(number in said)) { said[number] = text; lines[++count] = number }
  else if (named && said[number] == "syntax error") said[number] = text
}
END {
  # The lines in order: few, so a plain insertion sort.
  for (k = 2; k <= count; k++)
    for (m = k; m > 1 && lines[m - 1] > lines[m]; m--) { swap = lines[m]; lines[m] = lines[m - 1]; lines[m - 1] = swap }
  for (k = 1; k <= count && k <= more; k++) print file ":" lines[k] ": " said[lines[k]]
}
