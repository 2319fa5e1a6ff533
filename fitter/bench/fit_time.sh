#!/bin/sh
# Times galfit fitting a full GAL22V10 design (full22.v: every pin, all ten
# OLMCs) from its netlist: the median of 21 runs of the whole program,
# yosys's front end included, and of the front end alone.
#
#   fitter/bench/fit_time.sh [GALFIT]
#
# GALFIT defaults to build/fitter/galfit of the checkout.  Needs yosys.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
galfit=${1:-$here/../../build/fitter/galfit}
[ -x "$galfit" ] || { echo "fit_time.sh: no galfit at $galfit; build it first" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/galfit-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
yosys -q -p "read_verilog -sv $here/full22.v; tribuf; synth -flatten -top full22; write_rtlil full22.opt" 2>/dev/null

# The median, in milliseconds, of 21 runs of the command given.
median_ms() {
  for round in $(seq 21); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
  done | sort -n | sed -n 11p | awk '{ printf "%.1f", $1 / 1000 }'
}

"$galfit" fit -i full22.opt -o full22.jed -d gal22v10
echo "galfit fit, full22 into a GAL22V10: $(median_ms "$galfit" fit -i full22.opt -o full22.jed -d gal22v10) ms"
echo "  of which yosys's front end alone:  $(median_ms yosys -q -f rtlil -s "$here/../frontend.ys" full22.opt) ms"
