#!/bin/sh
# The wrappers' time limit (run_limited, examples/open-flow/lib/common.sh):
# an instant command run under a long limit, many at once, each ends at
# once, however the watchdog's start and the command's end interleave; a
# command past its limit is stopped with all it started, and said so.
#   run_limited_test.sh SOURCE_DIR
set -u
lib=$1/examples/open-flow/lib

work=$(mktemp -d "${TMPDIR:-/tmp}/druv-run-limited.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  printf "FAIL: %s\n" "$*"
  failures=$((failures + 1))
}

# A wrapper of one run: sources common.sh as the wrappers do, runs its
# arguments under a limit of LIMIT s and prints its status, whether it
# timed out and the seconds it took.
cat >"$work/one.sh" <<'ONE'
tool=one here=$1/../bin
limit=$2
shift 2
. "$here/../lib/common.sh"
make_work
start=$(date +%s.%N)
run_limited "$limit" "$@"
status=$?
echo "$status ${timed_out:-no} $(date +%s.%N) $start" | awk '{ print $1, $2, $3 - $4 }'
ONE

below() { awk -v limit="$1" -v seconds="$2" 'BEGIN { exit !(seconds < limit) }'; }

# Forty instant runs at once under a limit of 60 s: none may come near it.
runs=40
i=0
while [ $i -lt $runs ]; do
  sh "$work/one.sh" "$lib" 60 true >"$work/run.$i" 2>&1 &
  i=$((i + 1))
done
wait
i=0
while [ $i -lt $runs ]; do
  read -r status timed seconds <"$work/run.$i"
  [ "$status" = 0 ] && [ "$timed" = no ] || fail "run $i: status $status, timed out: $timed"
  # Far below the limit even on a busy machine.
  below 20 "$seconds" || fail "run $i of an instant command took $seconds s of its 60"
  i=$((i + 1))
done

# A command's own status comes back.
sh "$work/one.sh" "$lib" 60 sh -c 'exit 3' >"$work/status"
read -r status timed _ <"$work/status"
[ "$status" = 3 ] && [ "$timed" = no ] || fail "exit 3: status $status, timed out: $timed"

# Past its limit a command is stopped, with what it started in the
# background, and the run says it timed out.
sh "$work/one.sh" "$lib" 1 sh -c 'sleep 30 & echo $! >"$0"; wait' "$work/grandchild" >"$work/stopped"
read -r status timed seconds <"$work/stopped"
[ "$timed" = 1 ] || fail "a command past its limit: timed out: $timed (status $status)"
below 20 "$seconds" || fail "a command past its 1 s limit ran $seconds s"
# A process stopped but not yet reaped by its new parent is a zombie (Z).
alive() { read -r _ _ state _ <"/proc/$1/stat" 2>/dev/null && [ "$state" != Z ]; }
if [ -s "$work/grandchild" ] && alive "$(cat "$work/grandchild")"; then
  fail "what a stopped command started is still running"
  kill "$(cat "$work/grandchild")"
fi

if [ $failures -ne 0 ]; then
  echo "run_limited: $failures check(s) failed"
  exit 1
fi
echo "run_limited: instant runs end at once, a run past its limit is stopped"
