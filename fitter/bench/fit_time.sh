#!/bin/sh
# Times galfit: fitting a full GAL22V10 design (full22.v: every pin, all
# ten OLMCs) and a full GAL20V8 design (full20.v: every pin, all eight,
# its top bits through another output's feedback) from their netlists,
# the median of 21 runs of the whole program, yosys's front end included,
# and of the front end alone, their difference galfit's own time; and
# re-fitting a PAL20R8's dump (pal20r8.jed, every row a product) into the
# GAL20V8, which takes no front end.  galfit's own time is to stay under
# 100 ms for each.
#
#   fitter/bench/fit_time.sh [GALFIT]
#
# GALFIT defaults to build/fitter/galfit of the checkout.  Needs yosys.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
galfit=${1:-$here/../../build/fitter/galfit}
[ -x "$galfit" ] || { echo "fit_time.sh: no galfit at $galfit; build it first" >&2; exit 1; }
case $galfit in /*) ;; *) galfit=$PWD/$galfit ;; esac
work=$(mktemp -d "${TMPDIR:-/tmp}/galfit-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# The median, in milliseconds, of 21 runs of the command given.
median_ms() {
  for round in $(seq 21); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
  done | sort -n | sed -n 11p | awk '{ printf "%.1f", $1 / 1000 }'
}

# NAME DEVICE: the fit of NAME.v into DEVICE, and the front end alone.
fit_times() {
  yosys -q -p "read_verilog -sv $here/$1.v; tribuf; synth -flatten -top $1; write_rtlil $1.opt" 2>/dev/null
  "$galfit" fit -i "$1.opt" -o "$1.jed" -d "$2" 2>/dev/null
  whole=$(median_ms "$galfit" fit -i "$1.opt" -o "$1.jed" -d "$2")
  front=$(median_ms yosys -q -f rtlil -s "$here/../frontend.ys" "$1.opt")
  echo "galfit fit, $1 into a $2: $whole ms"
  echo "  of which yosys's front end alone: $front ms; galfit's own: $(echo "$whole $front" | awk '{ printf "%.1f", $1 - $2 }') ms"
}

fit_times full22 gal22v10
fit_times full20 gal20v8
"$galfit" refit -i "$here/pal20r8.jed" -o refit.jed 2>/dev/null
echo "galfit refit, pal20r8.jed into a GAL20V8: $(median_ms "$galfit" refit -i "$here/pal20r8.jed" -o refit.jed) ms"
