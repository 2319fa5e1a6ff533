# Reads a module in RTLIL text, flattened from a wrapper around an inner
# module (instance "inner"), and writes it again with the inner module's
# names given back their own: \inner.count[0] as \count[0], where no name
# of the module is that already.  Two passes over the same file.
FNR == 1 { pass++ }
pass == 1 {
  if ($1 == "wire") { name = $NF; if (name !~ /^\\inner\./) taken[name] = 1 }
  next
}
{
  line = $0; text = ""
  while (match(line, /\\inner\.[^ ]+/)) {
    name = substr(line, RSTART, RLENGTH); bare = "\\" substr(name, 8)
    text = text substr(line, 1, RSTART - 1) ((bare in taken) ? name : bare)
    line = substr(line, RSTART + RLENGTH)
  }
  print text line
}
