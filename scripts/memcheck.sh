#!/bin/sh
# Runs two druv sessions under valgrind's memcheck: one tool run (options
# list, output conflict with delete, option menu, the tool started through
# the stand-in interpreter) and one help display (paged, ended by the end
# of input).  Fails on any memcheck error, any heap block left at exit, or
# any file that druv opened and left open.  The one block of the C++
# runtime that memcheck.supp names is not counted.
#   scripts/memcheck.sh        (uses and updates the build in DRUV_BUILD_DIR, default build)
set -eu
cd "$(dirname "$0")/.."
if ! command -v valgrind >/dev/null 2>&1; then
  echo "memcheck: valgrind is not installed (apt-get install valgrind)" >&2
  exit 1
fi
build=${DRUV_BUILD_DIR:-build}
suppressions=$(pwd)/scripts/memcheck.supp
cmake --preset default -B "$build" >/dev/null
build=$(cd "$build" && pwd)
if ! cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target druv druv-command standin-lgc \
  >"$build/memcheck-build.log" 2>&1; then
  cat "$build/memcheck-build.log" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/druv-memcheck-XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0

# session NAME EXPECTED-TEXT: druv under memcheck in $work/NAME with
# $work/NAME.in on standard input; EXPECTED-TEXT must show on its stderr,
# so that the session really went the whole way.
session() {
  name=$1
  expected=$2
  log="$work/$name.valgrind"
  status=0
  (cd "$work/$name" &&
    COMSPEC="$build/standins/druv-command" PATH="$build/standins/bin:/usr/bin:/bin" \
      valgrind --error-exitcode=99 --leak-check=full --show-leak-kinds=all \
        --errors-for-leak-kinds=all --track-fds=yes --suppressions="$suppressions" \
        --log-file="$log" \
        "$build/druv" <"$work/$name.in" 2>"$work/$name.err" >/dev/null) || status=$?
  # A descriptor that druv opened itself is not "inherited from parent".
  left_open=$(awk '/Open file descriptor/ { fd = $0; getline; if ($0 !~ /inherited from parent/) print fd }' "$log")
  # Any error or unsuppressed block left at exit makes the status 99.
  if [ "$status" -ne 0 ] || [ -n "$left_open" ] || ! grep -qF "$expected" "$work/$name.err"; then
    echo "memcheck $name: FAILED (exit status $status)" >&2
    [ -n "$left_open" ] && echo "left open: $left_open" >&2
    grep -qF "$expected" "$work/$name.err" || echo "the session did not reach: $expected" >&2
    cat "$log" >&2
    failed=1
  else
    echo "memcheck $name: $(grep -o 'ERROR SUMMARY: [0-9]* errors' "$log"), $(grep -o 'total heap usage: .*allocated' "$log")"
  fi
}

mkdir "$work/tool_run"
cat >"$work/tool_run/\$druvopt.txt" <<'OPTIONS'
#c compiler
-i -1 input file.
=The design to compile!
-o 1 output file.
-l 0 listing.
~
OPTIONS
echo "a small design" >"$work/tool_run/d.pld"
echo "an old output" >"$work/tool_run/d.int"
# c, the input name, D to delete the old output, O: pick l, leave the
# menu, execute, return, E.
printf 'c\nd.pld\nd\no\nl\n\n\n\ne\n' >"$work/tool_run.in"
session tool_run "Command line [lgc -i d.pld  -o d.int -l  ]"

mkdir "$work/help"
{
  echo "#c compiler help"
  i=1
  while [ $i -le 25 ]; do echo "help line $i"; i=$((i + 1)); done
  echo "~"
  echo "#e leaving"
  echo "~"
} >"$work/help/\$druvhlp.txt"
# H, c, continue at the pause, return; then the input ends at the prompt.
printf 'h\nc\n\n\n' >"$work/help.in"
session help "help line 25"

exit $failed
