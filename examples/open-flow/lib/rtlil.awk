# Functions over a netlist in yosys's RTLIL text, for the awk programs of
# this folder, which are given this file first (awk -f rtlil.awk -f ...).
# A program calls rtlil_line() on each line; it keeps the module being
# read (module, blackbox[module]), its wires (width, offset, upto and port
# direction, by "module SUBSEP wire"), the port order (ports[module],
# port[module, n]) and the cell being read (cell_type, cell_name, with
# its parameters and connections in param[] and conn[], by port name),
# and sets cell_done when a cell's end line has been read, join_done with
# joined_left and joined_right when a connection of the module itself
# has been read.  Names are kept without RTLIL's leading backslash.

function rtlil_name(word) { return substr(word, 1, 1) == "\\" ? substr(word, 2) : word }

function rtlil_line(   k, name, direction, number) {
  cell_done = 0; join_done = 0
  if ($1 == "attribute") { pending[rtlil_name($2)] = $3; return }
  if ($1 == "module") {
    module = rtlil_name($2); modules[++module_count] = module
    blackbox[module] = ("blackbox" in pending) || ("whitebox" in pending) || ("lib_whitebox" in pending)
    top_mark[module] = ("top" in pending) && pending["top"] == "1"
    split("", pending)
    return
  }
  if ($1 == "wire") {
    name = rtlil_name($NF); direction = ""
    width[module, name] = 1; offset[module, name] = 0; upto[module, name] = 0
    for (k = 2; k < NF; k++) {
      if ($k == "width") width[module, name] = $(++k) + 0
      else if ($k == "offset") offset[module, name] = $(++k) + 0
      else if ($k == "upto") upto[module, name] = 1
      else if ($k == "input" || $k == "output" || $k == "inout") { direction = $k; number = $(++k) + 0 }
    }
    init[module, name] = ("init" in pending) ? pending["init"] : ""
    if (direction != "") {
      dir[module, name] = direction
      port[module, number] = name
      if (number > ports[module]) ports[module] = number
    }
    split("", pending)
    return
  }
  if ($1 == "cell") {
    cell_type = rtlil_name($2); cell_name = rtlil_name($3)
    split("", param); split("", conn)
    split("", pending)
    return
  }
  if ($1 == "parameter" && cell_type != "") {
    name = rtlil_name($2); $1 = ""; $2 = ""; sub(/^ +/, "")
    param[name] = $0
    return
  }
  if ($1 == "connect" && cell_type != "") {
    name = rtlil_name($2); $1 = ""; $2 = ""; sub(/^ +/, "")
    conn[name] = $0
    return
  }
  if ($1 == "connect" && module != "") {
    $1 = ""; sub(/^ +/, "")
    split_signals($0, joined)
    joined_left = joined[1]; joined_right = joined[2]; join_done = 1
    return
  }
  if ($1 == "end") {
    if (cell_type != "") { cell_done = 1; last_type = cell_type; cell_type = "" }
    else if (module != "") module = ""
    return
  }
}

# The Verilog name of bit K (0 the least significant) of wire NAME of
# module M: the name alone for a wire of one bit without a range.
function bit_name(m, name, k,   index_) {
  if (width[m, name] == 1 && offset[m, name] == 0) return name
  index_ = upto[m, name] ? offset[m, name] + width[m, name] - 1 - k : offset[m, name] + k
  return name "[" index_ "]"
}

# The range of wire NAME as Verilog declares it, such as "[1:8]", or ""
# for a wire of one bit without one.
function range_of(m, name,   low, high) {
  if (width[m, name] == 1 && offset[m, name] == 0) return ""
  low = offset[m, name]; high = offset[m, name] + width[m, name] - 1
  return upto[m, name] ? "[" low ":" high "]" : "[" high ":" low "]"
}

# The bits of signal TEXT (a wire, a bit "\w [3]", a slice "\w [5:2]",
# a constant "4'01x0" or a concatenation "{ ... }") in module M, least
# significant first, into BITS[1..n]: Verilog bit names, or "0", "1", "x"
# and "z" for constant bits.  Returns n.
function signal_bits(m, text, bits,   words, n, k, count, name, a, b, j, value, size, part, parts) {
  gsub(/[{}]/, " ", text)
  n = split(text, words, " ")
  count = 0
  # A concatenation lists its most significant part first: walk it back.
  parts = 0
  for (k = 1; k <= n; k++) {
    if (words[k] ~ /^\[/) { part[parts] = part[parts] " " words[k]; continue }
    part[++parts] = words[k]
  }
  for (k = parts; k >= 1; k--) {
    split(part[k], words, " ")
    name = words[1]
    if (name ~ /^[0-9]+'/) {
      size = substr(name, 1, index(name, "'") - 1) + 0
      value = substr(name, index(name, "'") + 1)
      for (j = size; j >= 1; j--) bits[++count] = substr(value, j, 1)
      continue
    }
    name = rtlil_name(name)
    if (words[2] == "") { a = 0; b = width[m, name] - 1 }
    else {
      a = words[2]; gsub(/[\[\]]/, "", a)
      if (index(a, ":")) { b = substr(a, 1, index(a, ":") - 1) + 0; a = substr(a, index(a, ":") + 1) + 0 }
      else { a += 0; b = a }
    }
    for (j = a; j <= b; j++) bits[++count] = bit_name(m, name, j)
  }
  return count
}

# The signals of TEXT (a connect line's two sides, say) into SPECS[1..n],
# each as signal_bits() takes it.  Returns n.
function split_signals(text, specs,   words, n, k, count, depth) {
  n = split(text, words, " ")
  count = 0; depth = 0
  for (k = 1; k <= n; k++) {
    if (depth == 0 && words[k] !~ /^\[/) specs[++count] = words[k]
    else specs[count] = specs[count] " " words[k]
    if (words[k] == "{") depth++
    else if (words[k] == "}") depth--
  }
  return count
}

# The module of the file that is no cell library, or "" with a reason in
# rtlil_problem: the one marked top, else the only one.
function rtlil_top(   k, found, count, marked) {
  rtlil_problem = ""
  for (k = 1; k <= module_count; k++) {
    if (blackbox[modules[k]]) continue
    if (top_mark[modules[k]]) marked = modules[k]
    found = modules[k]; count++
  }
  if (marked != "") return marked
  if (count == 1) return found
  rtlil_problem = count ? "holds more than one module; give a flat netlist, as lgc writes" : "holds no module"
  return ""
}
