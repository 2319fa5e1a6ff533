# Reads the log of yosys's abc pass, with ABC's print_stats before and
# after its script ("... and = N  lev = M"), and writes in one line what
# ABC did to the logic, or nothing where it had none.
/^ABC: .* and = *[0-9]+ .*lev = *[0-9]+/ {
  line = $0; sub(/.* and = */, "", line); nodes[++runs] = line + 0
  line = $0; sub(/.*lev = */, "", line); levels[runs] = line + 0
}
END {
  if (runs >= 2 && nodes[1] > 0)
    printf "ABC took the logic from %d AND nodes in %d levels to %d in %d\n", nodes[1], levels[1], nodes[2], levels[2]
}
