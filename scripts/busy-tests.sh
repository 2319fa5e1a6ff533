#!/bin/sh
# Runs ./run-tests.sh RUNS times (default 3) with every core kept busy by
# a loop of its own, as a loaded CI machine would be: a test that waits
# for a fixed time instead of an event fails here first.  Stops at the
# first failed run; the loads end with the script however it ends.
#   scripts/busy-tests.sh [RUNS]
# To see a two-core machine on a larger one:
#   taskset -c 0,1 scripts/busy-tests.sh
set -u
cd "$(dirname "$0")/.."
runs=${1:-3}
cores=$(nproc 2>/dev/null || echo 2)

loads=''
trap 'kill $loads 2>/dev/null' EXIT
trap 'exit 1' INT TERM HUP
i=0
while [ $i -lt "$cores" ]; do
  sh -c 'while :; do :; done' &
  loads="$loads $!"
  i=$((i + 1))
done

run=1
while [ $run -le "$runs" ]; do
  started=$(date +%s)
  if ! ./run-tests.sh >"${TMPDIR:-/tmp}/druv-busy-run-$run.log" 2>&1; then
    echo "busy-tests: run $run of $runs failed; its output: ${TMPDIR:-/tmp}/druv-busy-run-$run.log" >&2
    exit 1
  fi
  echo "busy-tests: run $run of $runs passed in $(($(date +%s) - started)) s, $cores cores busy"
  run=$((run + 1))
done
