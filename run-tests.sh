#!/bin/sh
# Builds DRUV and runs every test (unit, end to end, the terminal tests
# under tmux and the examples of the README, docs/ and the man pages), then
# builds it again with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs the whole suite once more, failing on any sanitizer report.
# DRUV_SKIP_SANITIZE=1 skips the second pass, and the typing of the
# examples of the README and docs/, which builds DRUV anew in a copy of the
# source tree.
# Each pass ends with the tests it skipped and the reason each gave.
set -eu
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)

# Runs CTest in the build folder $1 with the other arguments given, then
# lists what it skipped; fails as CTest did.
run_suite() {
  dir=$1
  shift
  { ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@" 2>&1 && : >"$dir/ctest.passed"; } |
    tee "$dir/ctest-output.txt"
  sh scripts/skipped-tests.sh "$dir/ctest-output.txt" "$dir/Testing/Temporary/LastTest.log"
  [ -f "$dir/ctest.passed" ]
}

full=yes
[ "${DRUV_SKIP_SANITIZE:-0}" = 1 ] && full=

# The presets of CMakePresets.json, in the folders they name unless the
# environment names others.
build=${DRUV_BUILD_DIR:-build}
cmake --preset default -B "$build" -DBUILD_TESTING=ON -DDRUV_REQUIRE_GOOGLETEST=ON >/dev/null
cmake --build "$build" -j "$jobs"
rm -f "$build/ctest.passed"
DRUV_TYPE_README_EXAMPLES=${full:+1}
export DRUV_TYPE_README_EXAMPLES
run_suite "$build"

[ -n "$full" ] || exit 0

sanitize_build=${DRUV_SANITIZE_BUILD_DIR:-build-sanitize}
cmake --preset sanitize -B "$sanitize_build" >/dev/null
cmake --build "$sanitize_build" -j "$jobs"
reports="$sanitize_build/sanitizer-reports"
rm -f "$reports"/* "$sanitize_build/ctest.passed"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
run_suite "$sanitize_build"
# druv writes its reports there (see cmake/sanitizer_log.cpp), also from
# runs whose output a test did not compare.
if [ -n "$(ls -A "$reports" 2>/dev/null)" ]; then
  echo "sanitizer reports from druv:" >&2
  cat "$reports"/* >&2
  exit 1
fi
echo "sanitizer pass: no report"
