# Reads a Verilog model as yosys's write_verilog or icebox_vlog writes it
# and writes its flip-flops, a line each, as "WIDTH NAME": the register
# (or the bit of one) that an always block gives a value with "<=", as
# a testbench names it through the instance (NAME is relative to it, an
# escaped name ending in its blank).  Memories (arrays) are left out.
function declared(line,   rest, n, k, items, name, size, hi, lo, text) {
  rest = line; sub(/^[ \t]*reg[ \t]+/, "", rest); sub(/;.*$/, "", rest)
  size = 1
  if (match(rest, /^\[[^]]*\][ \t]*/)) {
    text = substr(rest, 2, RLENGTH - 2); sub(/\][ \t]*$/, "", text)
    hi = text; sub(/:.*/, "", hi); lo = text; sub(/.*:/, "", lo)
    size = (hi - lo < 0 ? lo - hi : hi - lo) + 1
    rest = substr(rest, RLENGTH + 1)
  }
  n = split(rest, items, ",")
  for (k = 1; k <= n; k++) {
    name = items[k]; sub(/^[ \t]+/, "", name); sub(/[ \t]*=.*$/, "", name)
    if (name ~ /\[/ && name !~ /^\\/ || name ~ /^\\[^ ]* +\[/) { array[key(name)] = 1; continue }
    sub(/[ \t]+$/, "", name)
    width[name] = size
  }
}
# The name as declared: an escaped name keeps no blank.
function key(name) { sub(/[ \t]+\[.*$/, "", name); sub(/\[.*$/, "", name); sub(/[ \t]+$/, "", name); return name }
/^[ \t]*reg[ \t]/ { declared($0); next }
/^[ \t]*assign[ \t]/ { next }
/<=/ {
  left = $0; sub(/[ \t]*<=.*$/, "", left)
  # The last term before <=: an escaped name (to its blank, brackets and
  # all) or a plain one, and the index that may follow either.
  index_ = ""
  if (match(left, /[ \t]\[[0-9:]+\]$/) && substr(left, 1, RSTART - 1) ~ /\\[^ \t]+$/ ||
      left !~ /\\[^ \t]+$/ && match(left, /\[[^]]*\]$/)) {
    index_ = substr(left, RSTART, RLENGTH); sub(/^[ \t]+/, "", index_)
    left = substr(left, 1, RSTART - 1)
  }
  if (match(left, /\\[^ \t]+$/)) name = substr(left, RSTART, RLENGTH)
  else if (match(left, /[A-Za-z_][A-Za-z0-9_$]*$/)) name = substr(left, RSTART, RLENGTH)
  else next
  if (name in array) next
  if (index_ != "" && index_ !~ /^\[[0-9]+(:[0-9]+)?\]$/) next
  term = (name ~ /^\\/ ? name " " : name) index_
  if (term in seen) next
  seen[term] = 1; order[++count] = term
}
END {
  for (k = 1; k <= count; k++) {
    term = order[k]; size = 1
    if (term ~ /\]$/) {
      if (match(term, /\[[0-9]+:[0-9]+\]$/)) {
        hi = substr(term, RSTART + 1); sub(/:.*/, "", hi); lo = substr(term, RSTART); sub(/^.*:/, "", lo); sub(/\]/, "", lo)
        size = (hi - lo < 0 ? lo - hi : hi - lo) + 1
      }
    } else size = (key(term) in width) ? width[key(term)] : 1
    print size, term
  }
}
