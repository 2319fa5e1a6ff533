# Reads nextpnr-ice40's log and writes the cells the design needs of the
# device: "LOGIC_USED LOGIC_AVAILABLE IO_USED RAM_USED RAM_AVAILABLE",
# from nextpnr's report of its packing.
$2 == "ICESTORM_LC:" || $2 == "SB_IO:" || $2 == "ICESTORM_RAM:" {
  line = $0; sub(/.*:/, "", line); split(line, count, "/")
  if ($2 == "SB_IO:") io = count[1] + 0
  else if ($2 == "ICESTORM_RAM:") { ram = count[1] + 0; ram_max = count[2] + 0 }
  else { lc = count[1] + 0; lc_max = count[2] + 0 }
}
END { print lc + 0, lc_max + 0, io + 0, ram + 0, ram_max + 0 }
