# Reads a yosys log and writes ": REASON", its first error, the names of
# the design as yosys's messages give them without their escapes.  Read
# after yosys_names.awk.
/ERROR: / {
  sub(/^.*ERROR: /, "")
  print ": " unescaped($0)
  exit
}
