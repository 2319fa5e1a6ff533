# Reads Verilog source and writes the names of the modules it defines, one
# a line: the word after each module or macromodule keyword, comments
# left out.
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
  n = split(words, word, /[^A-Za-z0-9_$]+/)
  for (k = 1; k <= n; k++) {
    if (word[k] == "") continue
    if (want) {
      if (word[k] == "automatic" || word[k] == "static") continue
      print word[k]; want = 0
    } else if (word[k] == "module" || word[k] == "macromodule") want = 1
  }
  words = ""
}
