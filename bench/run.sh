#!/bin/sh
# Builds a release DRUV and measures what a user feels (start-up, a command
# run, paging, an options load, system calls per prompt, memory, the size
# of the program) side by side with the least
# the same work costs, then prints a table.  Progress goes to standard
# error, the table to standard output.
#
#   bench/run.sh [--check]
#
# --check: exit with status 3 when a figure misses its target.
# DRUV_BENCH_BUILD_DIR  build folder (default: build-bench in the checkout)
# DRUV_BENCH_CMAKE_ARGS extra arguments for the CMake configure step
set -eu
export LC_ALL=C

here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
build=${DRUV_BENCH_BUILD_DIR:-$repo/build-bench}
case $build in /*) ;; *) build=$PWD/$build ;; esac
check=0
[ "${1:-}" = --check ] && check=1

# Rounds per figure; each round runs DRUV and its baseline once, in turn.
START_ROUNDS=1001
COMMAND_ROUNDS=21
PAGE_ROUNDS=21
OPTION_ROUNDS=21
COMMANDS=200
HELP_LINES=100000
OPTIONS=100000
UNKNOWN_COMMANDS=1000

say() { printf '%s\n' "$*" >&2; }

# --- tools -----------------------------------------------------------------

missing_packages() {
  command -v cmake >/dev/null 2>&1 || printf 'cmake '
  command -v make >/dev/null 2>&1 || printf 'make '
  command -v c++ >/dev/null 2>&1 || printf 'g++ '
  command -v cc >/dev/null 2>&1 || printf 'gcc '
  command -v strace >/dev/null 2>&1 || printf 'strace '
  command -v strip >/dev/null 2>&1 || printf 'binutils '
  [ -x /usr/bin/time ] || printf 'time '
}

missing=$(missing_packages)
missing=${missing% }
if [ -n "$missing" ]; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    say "installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >&2
    # shellcheck disable=SC2086  # one word per package
    apt-get install -y -qq --no-install-recommends $missing >&2
  else
    say "missing: $missing"
    say "install them (on Debian: apt-get install $missing) and run again"
    exit 1
  fi
fi

# --- build -----------------------------------------------------------------

say "building a release DRUV in $build"
# shellcheck disable=SC2086  # the extra arguments are split on purpose
(cd "$repo" && cmake --preset bench -B "$build" ${DRUV_BENCH_CMAKE_ARGS:-} >/dev/null)
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target druv druv-command >/dev/null
druv=$build/druv
interpreter=$build/standins/druv-command

work=$(mktemp -d "${TMPDIR:-/tmp}/druv-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

for helper in timer minimal_menu page_floor options_floor; do
  cc -O2 -std=c99 -D_POSIX_C_SOURCE=200809L -o "$work/$helper" "$here/$helper.c"
done
timer=$work/timer

# Prints field FIELD (1: median, 2: smallest) of line LINE of a timer report.
field() { sed -n "$2p" "$1" | cut -d' ' -f"$3"; }

# Evaluates an awk expression.
calc() { awk "BEGIN { printf \"%s\", $1 }"; }

# Lines (one per figure) of: name|DRUV|baseline|ratio|target|met
rows=$work/rows
: >"$rows"
all_met=1

# Adds a row.  MET_TEST is an awk condition on r (the ratio) or v (DRUV's
# figure); an empty one marks a row that has no target of its own.
row() {
  name=$1 value=$2 base=$3 ratio=$4 target=$5 test=$6
  met=-
  if [ -n "$test" ]; then
    met=$(awk -v r="$ratio" -v v="$value" "BEGIN { print ($test) ? \"yes\" : \"NO\" }")
    [ "$met" = yes ] || all_met=0
  fi
  printf '%s|%s|%s|%s|%s|%s\n' "$name" "$value" "$base" "$ratio" "$target" "$met" >>"$rows"
}

# --- start-up and exit -------------------------------------------------------

say "start-up and exit: $START_ROUNDS rounds"
printf 'e\n' >"$work/exit.in"
"$druv" <"$work/exit.in" 2>"$work/druv-menu.out"
"$work/minimal_menu" 2>"$work/minimal-menu.out"
cmp -s "$work/druv-menu.out" "$work/minimal-menu.out" ||
  say "warning: the minimal program's menu text differs from DRUV's"
"$timer" "$START_ROUNDS" -i "$work/exit.in" "$druv" ::: "$work/minimal_menu" >"$work/start.t"
druv_start=$(calc "$(field "$work/start.t" 1 1) / 1000")
base_start=$(calc "$(field "$work/start.t" 2 1) / 1000")
row "start-up and exit (ms)" "$(calc "sprintf(\"%.3f\", $druv_start)")" \
  "$(calc "sprintf(\"%.3f\", $base_start)")" "$(calc "sprintf(\"%.2f\", $druv_start / $base_start)")" \
  "<= 1.2" "r <= 1.2"

# --- command runs ------------------------------------------------------------

say "command runs: $COMMAND_ROUNDS rounds of $COMMANDS commands"
export COMSPEC="$interpreter"
{
  printf 'r\n'
  i=0
  while [ $i -lt $COMMANDS ]; do printf 'true\n'; i=$((i + 1)); done
  printf '\ne\n'
} >"$work/commands.in"
# DRUV must really run them: one line that leaves a file behind.
(cd "$work" && printf 'r\necho ran >ran.txt\n\ne\n' | "$druv" 2>/dev/null)
[ -f "$work/ran.txt" ] || { say "error: DRUV ran no command through $COMSPEC"; exit 1; }
"$timer" "$COMMAND_ROUNDS" -i "$work/commands.in" "$druv" ::: -i "$work/exit.in" "$druv" \
  ::: -n $COMMANDS sh -c true ::: -n $COMMANDS "$interpreter" /C true >"$work/commands.t"
druv_command=$(calc "($(field "$work/commands.t" 1 1) - $(field "$work/commands.t" 2 1)) / $COMMANDS / 1000")
sh_command=$(calc "$(field "$work/commands.t" 3 1) / $COMMANDS / 1000")
standin_command=$(calc "$(field "$work/commands.t" 4 1) / $COMMANDS / 1000")
row "per command, R shell (ms)" "$(calc "sprintf(\"%.3f\", $druv_command)")" \
  "$(calc "sprintf(\"%.3f\", $sh_command)")" "$(calc "sprintf(\"%.2f\", $druv_command / $sh_command)")" \
  "<= 1.3" "r <= 1.3"
row "  per command vs the interpreter alone" "$(calc "sprintf(\"%.3f\", $druv_command)")" \
  "$(calc "sprintf(\"%.3f\", $standin_command)")" \
  "$(calc "sprintf(\"%.2f\", $druv_command / $standin_command)")" "(context)" ""

# --- paging ------------------------------------------------------------------

pauses=$((HELP_LINES / 20))
say "paging: $PAGE_ROUNDS rounds of $HELP_LINES help lines, $pauses pauses"
mkdir "$work/page"
help_file=$work/page/\$druvhlp.txt
awk -v lines=$HELP_LINES 'BEGIN {
  print "#c"
  for (i = 1; i <= lines; i++)
    printf "Line %06d of a long help section, paged twenty lines at a time.\n", i
  print "~"
}' >"$help_file"
# "h", "c", an empty answer at every pause, the return after the help, "e".
awk -v pauses=$pauses 'BEGIN {
  print "h"; print "c"
  for (i = 0; i <= pauses; i++) print ""
  print "e"
}' >"$work/page.in"
awk -v pauses=$pauses 'BEGIN { for (i = 0; i < pauses; i++) print "" }' >"$work/answers.in"
(cd "$work/page" && "$druv" <"$work/page.in" 2>"$work/page.out")
shown=$(grep -c 'to continue, S to stop' "$work/page.out" || true)
[ "$shown" = "$pauses" ] || { say "error: DRUV paused $shown times, not $pauses"; exit 1; }
(cd "$work/page" && "$timer" "$PAGE_ROUNDS" -i "$work/page.in" "$druv" ::: cat "$help_file" \
  ::: -i "$work/answers.in" "$work/page_floor" "$help_file") >"$work/page.t"
druv_page=$(calc "$(field "$work/page.t" 1 1) / 1000")
cat_page=$(calc "$(field "$work/page.t" 2 1) / 1000")
floor_page=$(calc "$(field "$work/page.t" 3 1) / 1000")
row "paging $HELP_LINES lines (ms)" "$(calc "sprintf(\"%.1f\", $druv_page)")" \
  "$(calc "sprintf(\"%.1f\", $cat_page)")" "$(calc "sprintf(\"%.1f\", $druv_page / $cat_page)")" \
  "<= 10" "r <= 10"
row "  paging vs page_floor" "$(calc "sprintf(\"%.1f\", $druv_page)")" \
  "$(calc "sprintf(\"%.1f\", $floor_page)")" "$(calc "sprintf(\"%.2f\", $druv_page / $floor_page)")" \
  "<= 1.2" "r <= 1.2"

# Instructions, by callgrind: the same for the same binary and input
# whatever else the machine is doing, where the times above move with it.
if command -v valgrind >/dev/null 2>&1; then
  # The instructions PROGRAM runs, its standard input and output as given.
  instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$@" 2>/dev/null >/dev/null
    awk '/^summary:/ { print $2 }' "$work/callgrind.out"
  }
  druv_ir=$(cd "$work/page" && instructions "$druv" <"$work/page.in")
  floor_ir=$(instructions "$work/page_floor" "$help_file" <"$work/answers.in")
  row "  paging, instructions (millions)" "$(calc "sprintf(\"%.2f\", $druv_ir / 1e6)")" \
    "$(calc "sprintf(\"%.2f\", $floor_ir / 1e6)")" "$(calc "sprintf(\"%.3f\", $druv_ir / $floor_ir)")" \
    "<= 1.2" "r <= 1.2"
else
  say "warning: valgrind is not installed: no instruction counts (apt-get install valgrind)"
  row "  paging, instructions (millions)" "n/a" "n/a" "n/a" "<= 1.2" ""
  all_met=0
fi

# --- options load ------------------------------------------------------------

# A tool command reads its section twice: for the file selection and for
# the option menu.  The same session with a section of 20 options ("#o",
# first in the file) is taken off, and likewise for the C reader, so that
# what is left is reading the long section's options twice.
say "options load: $OPTION_ROUNDS rounds of a tool command over $OPTIONS options"
mkdir "$work/options"
awk -v n=$OPTIONS '
  function section(tag, count,   i) {
    print tag
    for (i = 1; i <= count; i++) {
      printf "-%c 0 option number %06d of a long list.\n", 97 + i % 8, i
      printf "=Description of option %06d, read over unless it is among the first!\n", i
    }
    print "~"
  }
  BEGIN { print "Options list of the bench."; section("#o  short", 20); section("#c  long", n) }' \
  >"$work/options/\$druvopt.txt"
printf 'design\n' >"$work/options/in.pld"
for letter in c o; do printf '%s\nin.pld\no\n\nx\n\ne\n' $letter >"$work/options-$letter.in"; done
(cd "$work/options" && "$druv" <"$work/options-c.in" 2>"$work/options.out")
listed=$(grep -c 'option number 0000[0-2][0-9] of a long list' "$work/options.out" || true)
[ "$listed" = 20 ] || { say "error: DRUV listed $listed options, not 20"; exit 1; }
(cd "$work/options" && "$timer" "$OPTION_ROUNDS" -i "$work/options-c.in" "$druv" \
  ::: -i "$work/options-o.in" "$druv" ::: "$work/options_floor" "\$druvopt.txt" c \
  ::: "$work/options_floor" "\$druvopt.txt" o) >"$work/options.t"
druv_options=$(calc "($(field "$work/options.t" 1 1) - $(field "$work/options.t" 2 1)) / 1000")
floor_options=$(calc "($(field "$work/options.t" 3 1) - $(field "$work/options.t" 4 1)) / 1000")
row "options load, $OPTIONS options x 2 (ms)" "$(calc "sprintf(\"%.1f\", $druv_options)")" \
  "$(calc "sprintf(\"%.1f\", $floor_options)")" \
  "$(calc "sprintf(\"%.2f\", $druv_options / $floor_options)")" "<= 1.3" "r <= 1.3"

# --- system calls per prompt -------------------------------------------------

say "system calls: $UNKNOWN_COMMANDS unknown commands under strace"
awk -v n=$UNKNOWN_COMMANDS 'BEGIN { for (i = 0; i < n; i++) { print "x"; print "" } print "e" }' \
  >"$work/unknown.in"
lines_read=$((UNKNOWN_COMMANDS * 2 + 1))
if strace -c -f -o "$work/strace.txt" "$druv" <"$work/unknown.in" 2>/dev/null; then
  writes=$(awk '$NF == "write" { print $4 }' "$work/strace.txt")
  writes=${writes:-0}
  row "write(2) calls per line read" "$(calc "sprintf(\"%.4f\", $writes / $lines_read)")" "1" \
    "$(calc "sprintf(\"%.4f\", $writes / $lines_read)")" "<= 1" "r <= 1"
  reads=$(awk '$NF == "read" { print $4 }' "$work/strace.txt")
  row "  read(2) calls per line read" "$(calc "sprintf(\"%.2f\", ${reads:-0} / $lines_read)")" \
    "-" "-" "(context)" ""
else
  say "warning: strace cannot trace here (ptrace not permitted?)"
  row "write(2) calls per line read" "n/a" "1" "n/a" "<= 1" ""
  all_met=0
fi

# --- peak resident memory ----------------------------------------------------

say "peak resident memory: paging, then $UNKNOWN_COMMANDS unknown commands"
{ sed '$d' "$work/page.in"; cat "$work/unknown.in"; } >"$work/session.in"
(cd "$work/page" && /usr/bin/time -f %M -o "$work/druv.rss" "$druv" <"$work/session.in" 2>/dev/null)
/usr/bin/time -f %M -o "$work/minimal.rss" "$work/minimal_menu" 2>/dev/null
druv_rss=$(tail -n 1 "$work/druv.rss")
base_rss=$(tail -n 1 "$work/minimal.rss")
row "peak resident memory (KiB)" "$druv_rss" "$base_rss" \
  "$(calc "sprintf(\"%.2f\", $druv_rss / $base_rss)")" "< 4096 KiB" "v < 4096"

# --- size ------------------------------------------------------------------

strip -o "$work/druv.stripped" "$druv"
size=$(wc -c <"$work/druv.stripped" | tr -d ' ')
row "stripped size of druv (bytes)" "$size" "-" "-" "(context)" ""

# --- table -------------------------------------------------------------------

cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null || true)
printf 'DRUV benchmarks, %s, %s, %s cores%s\n' "$(date -u +%Y-%m-%d)" "$(uname -sr)" \
  "$(nproc 2>/dev/null || echo '?')" "${cpu:+, $cpu}"
printf 'medians of %s / %s / %s / %s interleaved rounds\n\n' "$START_ROUNDS" "$COMMAND_ROUNDS" \
  "$PAGE_ROUNDS" "$OPTION_ROUNDS"
awk -F'|' '
  { name[NR] = $1; for (i = 2; i <= 6; i++) cell[NR, i] = $i }
  END {
    fmt = "| %-38s | %9s | %9s | %7s | %-10s | %-4s |\n"
    printf fmt, "figure", "DRUV", "baseline", "ratio", "target", "met"
    printf "|%s|%s|%s|%s|%s|%s|\n", "----------------------------------------", "-----------",
      "-----------", "---------", "------------", "------"
    for (r = 1; r <= NR; r++)
      printf fmt, name[r], cell[r, 2], cell[r, 3], cell[r, 4], cell[r, 5], cell[r, 6]
  }' "$rows"

cat <<'LEGEND'

Baselines: start-up and memory, bench/minimal_menu.c (writes the same menu
text in one call); per command, `sh -c true` started directly, and below it
`druv-command /C true` started directly; paging, `cat` of the same file to
/dev/null, and below it bench/page_floor.c (the same work in plain C: the
same output, the file in 64 KiB reads, the stops and each line found with
memchr and the line copied whole with its CR LF), in time and in
instructions (callgrind);
options load, bench/options_floor.c (a plain C reader of the same file, two
passes); system calls, the limit of one write(2) per line read.
LEGEND

if [ $check = 1 ] && [ $all_met = 0 ]; then exit 3; fi
exit 0
