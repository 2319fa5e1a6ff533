#!/bin/sh
# Times the proofs of the open flow (examples/open-flow): the designs of
# the end-to-end table (tests/e2e/open_flow_designs/), the workspace's
# blinky, and mix (open-flow/mix.v here: nine of the table's designs side
# by side, a few hundred cells) are taken to an iCE40 configuration, and
# `sim -e` proves each device to behave as its source, a few times over;
# the table gives the median time, the logic cells the device uses and
# how the proof went.  Three of the designs are proved once more with a
# line changed, which must fail with a counterexample.  A second table
# times T and S on the workspace's GAL samples, fitted by galfit: testv's
# vectors of the fuse map and sim's proof of it, each under 2 s.  A third
# times C, O and J on blinky, the FIFO, the sine generator (wave) and
# debounce (open-flow/debounce.v here) against the direct build a user of
# the open FPGA flow types (yosys's synth_ice40, nextpnr-ice40, icepack),
# within 1.3 times it, with a whole run's time beside it (C, O, J, T, S
# with the testbench and S's proof).  Progress goes to standard error, the
# tables to standard output.
#
#   bench/open-flow.sh [--check] [proofs] [gal] [steps]
#
# --check: exit with status 3 when a proof, testv, sim or a run of the
# steps takes longer than its target or does not end as it should.  The
# tables named are made (all three when none is).  It needs the open
# flow's tools (yosys, berkeley-abc, iverilog, nextpnr-ice40,
# fpga-icestorm); without them it says which are missing and stops.
set -eu
export LC_ALL=C

here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
flow=$repo/examples/open-flow
designs=$repo/tests/e2e/open_flow_designs
check=0
[ "${1:-}" = --check ] && check=1 && shift
tables=${*:-proofs gal steps}
for table in $tables; do
  case $table in
    proofs | gal | steps) ;;
    *) echo "usage: bench/open-flow.sh [--check] [proofs] [gal] [steps]" >&2; exit 2 ;;
  esac
done
making() { case " $tables " in *" $1 "*) return 0 ;; esac; return 1; }

# Proofs timed for each design, and the most seconds one may take.
ROUNDS=3
TARGET=10

say() { printf '%s\n' "$*" >&2; }

missing=''
for program in yosys berkeley-abc iverilog vvp nextpnr-ice40 icepack icetime icebox_vlog; do
  command -v "$program" >/dev/null 2>&1 || missing="$missing $program"
done
if [ -n "$missing" ]; then
  say "missing:$missing"
  say "install them (on Debian: apt-get install --no-install-recommends yosys berkeley-abc iverilog nextpnr-ice40 fpga-icestorm fpga-icestorm-chipdb) and run again"
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/druv-flow-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
PATH=$flow/bin:$PATH
export PATH

# Seconds since the epoch, to the millisecond.
now() { date +%s.%N | cut -c1-14; }

rows=$work/rows
: >"$rows"
all_met=1

# prove NAME FOLDER TOP WANT [CHANGE] -- [FLAGS]: takes the design of
# FOLDER (a folder of the table, or the workspace) with top file TOP.v to
# the device and times its proof, which must end in WANT (PASS or FAIL);
# CHANGE, a sed command, is made to TOP.v first, and the device proved
# against the source as it was.
prove() {
  name=$1 folder=$2 top=$3 want=$4 change=$5
  shift 5
  say "$name: to the device, then $ROUNDS proofs"
  dir=$work/$name
  mkdir "$dir"
  cp "$folder"/* "$dir"/
  source=$top.v
  if [ -n "$change" ]; then
    sed -i "$change" "$dir/$top.v"
    ! cmp -s "$dir/$top.v" "$folder/$top.v" || { say "error: $name: the change made no change"; exit 1; }
    source=$folder/$top.v
  fi
  (cd "$dir" && lgc -i "$top.v" -o "$top.int" "$@" && optimize -i "$top.int" -o "$top.opt" &&
    jm -i "$top.opt" -o "$top.jed") >"$dir/made" 2>&1 || { say "error: $name did not reach the device:"; cat "$dir/made" >&2; exit 1; }
  cells=$(sed -n 's/^jm: .* uses \([0-9]*\) of the .* logic cells.*/\1/p' "$dir/made")
  : >"$dir/times"
  round=0
  while [ $round -lt $ROUNDS ]; do
    start=$(now)
    (cd "$dir" && sim -i "$top.jed" -o "$top.sim" -e "$source" "$@") >"$dir/proof" 2>&1 || true
    end=$(now)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f\n", b - a }' >>"$dir/times"
    round=$((round + 1))
  done
  median=$(sort -n "$dir/times" | sed -n "$(((ROUNDS + 1) / 2))p")
  verdict=$(sed -n 's/^sim: \(PASS\|FAIL\): .*/\1/p' "$dir/proof" | head -n 1)
  how=$(sed -n 's/^sim: PASS: .* (proved by \([^;]*\);.*/\1/p; s/^sim: FAIL: .*: their outputs differ\( in [a-z]* [0-9]*\).*/counterexample\1/p' \
    "$dir/proof" | head -n 1 | sed 's/structural equivalence of [0-9]* pairs of nets/structural equivalence/; s/, as the structural .*//; s/yosys: //')
  met=yes
  awk -v t="$median" -v limit=$TARGET 'BEGIN { exit !(t < limit) }' || met=NO
  [ "$verdict" = "$want" ] || met=NO
  [ $met = yes ] || all_met=0
  printf '%s|%s|%s|%s|%s|%s\n' "$name" "${cells:-?}" "$median" "${verdict:-none}" "${how:-?}" "$met" >>"$rows"
}

# mix and the table's designs it instantiates, in a folder of their own.
mix=$work/mix-files
mkdir "$mix"
cp "$here/open-flow/mix.v" "$designs/fifo/fifo.v" "$designs/lfsr/lfsr.v" "$designs/counter/counter.v" \
  "$designs/wave/wave.v" "$designs/wave/phase.v" "$designs/wave/table_rom.sv" "$designs/wave/wave.hex" "$mix"/

if making proofs; then
  prove blinky "$flow/workspace" blinky PASS ''
  prove counter "$designs/counter" counter PASS ''
  prove detector "$designs/detector" detector PASS ''
  prove lfsr "$designs/lfsr" lfsr PASS ''
  prove wave "$designs/wave" wave PASS ''
  prove ticks "$designs/pll" ticks PASS ''
  prove fifo "$designs/fifo" fifo PASS ''
  prove "fifo, changed" "$designs/fifo" fifo FAIL "s/tail <= tail + 4'd1;/tail <= tail + 4'd2;/"
  prove "wave, changed" "$designs/wave" wave FAIL "s/.WIDTH(D_WIDTH)) rom/.WIDTH(D_WIDTH - 1)) rom/"
  prove mix "$mix" mix PASS ''
  prove "mix, changed" "$mix" mix FAIL "s/assign d = count0 ^ count1 ^ count2 ^ count3;/assign d = count0 ^ count1 ^ count2;/"
fi

# gal NAME DEVICE: the workspace's GAL sample NAME fitted to DEVICE, then
# the median of $ROUNDS runs each of testv and of sim -e on its fuse map.
GAL_TARGET=2
gal_rows=$work/gal-rows
: >"$gal_rows"
median_of() { sort -n "$1" | sed -n "$(((ROUNDS + 1) / 2))p"; }
gal() {
  name=$1 device=$2
  say "$name: to a $device fuse map, then $ROUNDS runs of testv and of sim -e"
  dir=$work/gal-$name
  mkdir "$dir"
  cp "$flow/workspace/$name".* "$flow/workspace/${name}_tb.v" "$dir"/
  (cd "$dir" && lgc -i "$name.v" -o "$name.int" && optimize -i "$name.int" -o "$name.opt" &&
    jm -i "$name.opt" -o "$name.jed" -d "$device") >"$dir/made" 2>&1 ||
    { say "error: $name did not reach the fuse map:"; cat "$dir/made" >&2; exit 1; }
  : >"$dir/testv-times"
  : >"$dir/sim-times"
  round=0
  while [ $round -lt $ROUNDS ]; do
    for step in testv sim; do
      start=$(now)
      case $step in
        testv) (cd "$dir" && testv -i "$name.jed" -o "$name.tst") >"$dir/testv" 2>&1 || true ;;
        sim) (cd "$dir" && sim -i "$name.jed" -o "$name.sim" -e "$name.v") >"$dir/sim" 2>&1 || true ;;
      esac
      end=$(now)
      awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f\n", b - a }' >>"$dir/$step-times"
    done
    round=$((round + 1))
  done
  testv_time=$(median_of "$dir/testv-times") sim_time=$(median_of "$dir/sim-times")
  vectors=$(sed -n 's/^testv: \([0-9]*\) vectors;.*/\1/p' "$dir/testv")
  verdict=$(sed -n 's/^sim: \(PASS\|FAIL\): .*/\1/p' "$dir/sim" | head -n 1)
  met=yes
  for t in "$testv_time" "$sim_time"; do
    awk -v t="$t" -v limit=$GAL_TARGET 'BEGIN { exit !(t < limit) }' || met=NO
  done
  [ -n "$vectors" ] && [ "$verdict" = PASS ] || met=NO
  [ $met = yes ] || all_met=0
  printf '%s|%s|%s|%s|%s|%s|%s\n' "$name" "$device" "$testv_time" "${vectors:-none}" "$sim_time" \
    "${verdict:-none}" "$met" >>"$gal_rows"
}
if making gal; then
  gal decoder gal16v8
  gal counter16 gal16v8
  gal counter22 gal22v10
fi

# steps NAME TOP FILE...: the design of the FILEs (top file TOP.v, the
# pin file TOP.pcf where there is one, the testbench TOP_tb.v) in a fresh
# folder each round, $STEP_ROUNDS rounds: the direct build (yosys's
# synth_ice40 of its sources, nextpnr-ice40 and icepack, as a user of the
# open FPGA flow types them, their output to /dev/null) and C, O and J
# in turn, the order swapped each round, then the whole run (C, O, J, T,
# S -b, S -e).  The medians of the times, and C + O + J's against the
# direct build's: in time, and in the processor time the two take
# (their user and system time, as the shell's times gives it, to a
# hundredth of a second), which moves less with the load of the machine.
STEP_ROUNDS=5
STEP_TARGET=1.3
step_rows=$work/step-rows
: >"$step_rows"
steps() {
  name=$1 top=$2
  shift 2
  say "$name: $STEP_ROUNDS direct builds, $STEP_ROUNDS runs of C, O and J, $STEP_ROUNDS whole runs"
  for kind in direct flow whole; do : >"$work/$name-$kind" && : >"$work/$name-$kind-cpu"; done
  round=0
  while [ $round -lt $STEP_ROUNDS ]; do
    dir=$work/steps-$name-$round
    mkdir "$dir" "$dir/direct" "$dir/flow" "$dir/whole"
    for kind in direct flow whole; do cp "$@" "$dir/$kind"/; done
    for kind in $( [ $((round % 2)) = 0 ] && echo direct flow || echo flow direct) whole; do
      times >"$dir/$kind.cpu-start"
      start=$(now)
      (
        cd "$dir/$kind"
        case $kind in
          direct)
            set --
            for file in *.v *.sv; do
              case $file in *_tb.v | *_tb.sv) ;; *) [ -f "$file" ] && set -- "$@" "$file" ;; esac
            done
            pcf=''
            [ ! -f "$top.pcf" ] || pcf="--pcf $top.pcf"
            yosys -p "synth_ice40 -top $top -json $top.json" "$@" &&
              nextpnr-ice40 --hx1k --package tq144 --json "$top.json" $pcf --asc "$top.asc" &&
              icepack "$top.asc" "$top.bin" ;;
          flow)
            lgc -i "$top.v" -o "$top.int" && optimize -i "$top.int" -o "$top.opt" && jm -i "$top.opt" -o "$top.jed" ;;
          whole)
            lgc -i "$top.v" -o "$top.int" && optimize -i "$top.int" -o "$top.opt" && jm -i "$top.opt" -o "$top.jed" &&
              testv -i "$top.jed" -o "$top.tst" && sim -i "$top.jed" -o "$top.sim" -b "${top}_tb.v" &&
              sim -i "$top.jed" -o "$top.proof" -e "$top.v" ;;
        esac
      ) >"$dir/$kind.out" 2>&1 || { say "error: $name, $kind:"; cat "$dir/$kind.out" >&2; exit 1; }
      end=$(now)
      times >"$dir/$kind.cpu-end"
      awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }' >>"$work/$name-$kind"
      # The second line of times: the user and system time of the
      # processes the shell has waited for, such as 0m1.230000s 0m0.150000s.
      awk 'FNR == 2 { gsub(/[ms]/, " "); t = $1 * 60 + $2 + $3 * 60 + $4; if (FILENAME == ARGV[1]) a = t; else b = t }
        END { printf "%.2f\n", b - a }' "$dir/$kind.cpu-start" "$dir/$kind.cpu-end" >>"$work/$name-$kind-cpu"
    done
    rm -rf "$dir"
    round=$((round + 1))
  done
  direct=$(sort -n "$work/$name-direct" | sed -n "$(((STEP_ROUNDS + 1) / 2))p")
  flow_time=$(sort -n "$work/$name-flow" | sed -n "$(((STEP_ROUNDS + 1) / 2))p")
  whole=$(sort -n "$work/$name-whole" | sed -n "$(((STEP_ROUNDS + 1) / 2))p")
  direct_cpu=$(sort -n "$work/$name-direct-cpu" | sed -n "$(((STEP_ROUNDS + 1) / 2))p")
  flow_cpu=$(sort -n "$work/$name-flow-cpu" | sed -n "$(((STEP_ROUNDS + 1) / 2))p")
  ratio=$(awk -v a="$flow_time" -v b="$direct" 'BEGIN { printf "%.2f", a / b }')
  cpu_ratio=$(awk -v a="$flow_cpu" -v b="$direct_cpu" 'BEGIN { printf "%.2f", a / b }')
  met=yes
  awk -v r="$ratio" -v c="$cpu_ratio" -v limit=$STEP_TARGET 'BEGIN { exit !(r <= limit || c <= limit) }' ||
    met=NO
  [ $met = yes ] || all_met=0
  printf '%s|%s|%s|%s|%s|%s|%s\n' "$name" "$direct" "$flow_time" "$ratio" "$cpu_ratio" "$whole" "$met" \
    >>"$step_rows"
}
if making steps; then
  steps blinky blinky "$flow/workspace"/blinky.* "$flow/workspace/blinky_tb.v"
  steps fifo fifo "$designs/fifo"/*
  steps wave wave "$designs/wave"/*
  steps debounce debounce "$here/open-flow"/debounce*
fi

cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null || true)
printf 'Open-flow timings, %s, %s, %s cores%s\n' "$(date -u +%Y-%m-%d)" "$(uname -sr)" \
  "$(nproc 2>/dev/null || echo '?')" "${cpu:+, $cpu}"
if making proofs; then
  printf '\nmedian of %s proofs of each device by sim -e; target under %s s\n\n' $ROUNDS $TARGET
  awk -F'|' '
    BEGIN {
      fmt = "| %-14s | %5s | %8s | %-7s | %-44s | %-4s |\n"
      printf fmt, "design", "cells", "time (s)", "verdict", "how", "met"
      printf "|%s|%s|%s|%s|%s|%s|\n", "----------------", "-------", "----------", "---------",
        "----------------------------------------------", "------"
    }
    { printf fmt, $1, $2, $3, $4, $5, $6 }' "$rows"
fi
if making gal; then
  printf '\nT and S on a GAL fuse map: median of %s runs each; target under %s s each\n\n' $ROUNDS $GAL_TARGET
  awk -F'|' '
    BEGIN {
      fmt = "| %-10s | %-8s | %9s | %7s | %10s | %-7s | %-4s |\n"
      printf fmt, "design", "device", "testv (s)", "vectors", "sim -e (s)", "verdict", "met"
      printf "|%s|%s|%s|%s|%s|%s|%s|\n", "------------", "----------", "-----------", "---------",
        "------------", "---------", "------"
    }
    { printf fmt, $1, $2, $3, $4, $5, $6, $7 }' "$gal_rows"
fi
if making steps; then
  printf '\nC + O + J against the direct build (synth_ice40, nextpnr-ice40, icepack): median of %s\n' $STEP_ROUNDS
  printf 'runs each; target at most %s times, in time or in processor time; the whole run is\n' $STEP_TARGET
  printf 'C, O, J, T, S -b and S -e\n\n'
  awk -F'|' '
    BEGIN {
      fmt = "| %-9s | %10s | %13s | %5s | %9s | %13s | %-4s |\n"
      printf fmt, "design", "direct (s)", "C + O + J (s)", "ratio", "cpu ratio", "whole run (s)", "met"
      printf "|%s|%s|%s|%s|%s|%s|%s|\n", "-----------", "------------", "---------------", "-------",
        "-----------", "---------------", "------"
    }
    { printf fmt, $1, $2, $3, $4, $5, $6, $7 }' "$step_rows"
fi

if [ $check = 1 ] && [ $all_met = 0 ]; then exit 3; fi
exit 0
