# Reads yosys's simulation models of the iCE40's cells (cells_sim.v) and
# writes the lines before its first module and the modules whose names
# match want (-v want, a regular expression; all if none) and not drop
# (-v drop); with -v attributes=1, each with the attribute line before
# it (a proof leaves them out: lib_whitebox would keep yosys from taking
# a model in).
/^module / {
  name = $2; sub(/\(.*/, "", name)
  on = (want == "" || name ~ want) && (drop == "" || name !~ drop)
  started = inside = 1
  if (on && held != "" && attributes) print held
  held = ""
}
!started { print; next }
!inside && /^\(\*.*\*\)$/ { held = $0; next }
on { print }
/^endmodule/ { on = inside = 0 }
