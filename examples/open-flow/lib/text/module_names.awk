# Reads Verilog source and writes the names of the modules it defines, one
# a line: the word after each module or macromodule keyword, comments
# left out; and of the SystemVerilog packages it defines and those it
# uses (NAME::), as "::package NAME" and "::uses NAME", which no module's
# name can be.
{
  line = $0
  while (line != "") {
    if (comment) {
      if (!match(line, /\*\//)) { line = ""; break }
      line = substr(line, RSTART + 2); comment = 0
    }
    if (!match(line, /\/\/|\/\*/)) { words = words " " line; line = ""; break }
    words = words " " substr(line, 1, RSTART - 1)
    if (substr(line, RSTART, 2) == "//") line = ""
    else { line = substr(line, RSTART + 2); comment = 1 }
  }
  rest = words
  while (match(rest, /[A-Za-z_][A-Za-z0-9_$]*[ \t]*::/)) {
    used = substr(rest, RSTART, RLENGTH); sub(/[ \t]*::$/, "", used)
    if (!(used in uses)) { uses[used] = 1; print "::uses " used }
    rest = substr(rest, RSTART + RLENGTH)
  }
  n = split(words, word, /[^A-Za-z0-9_$]+/)
  for (k = 1; k <= n; k++) {
    if (word[k] == "") continue
    if (want) {
      if (word[k] == "automatic" || word[k] == "static") continue
      print (want == "package" ? "::package " : "") word[k]; want = ""
    } else if (word[k] == "module" || word[k] == "macromodule" || word[k] == "package") want = word[k]
  }
  words = ""
}
