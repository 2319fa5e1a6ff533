# unescaped(TEXT): a message of yosys's without the backslash that opens
# each escaped name (\clk, `\top'), which yosys writes before a name of
# the design; a backslash inside a word, as a file's name may hold one,
# stays.  Read with -f before the program that calls it.
function unescaped(text,   out) {
  text = " " text
  out = ""
  while (match(text, /[ `'({,]\\/)) {
    out = out substr(text, 1, RSTART)
    text = substr(text, RSTART + 2)
  }
  return substr(out text, 2)
}
