#!/bin/sh
# Builds DRUV and runs every test (unit, end to end, and the terminal test
# under tmux), then builds it again with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the whole suite once more, failing on
# any sanitizer report.  DRUV_SKIP_SANITIZE=1 skips the second pass.
set -eu
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)

# The presets of CMakePresets.json, in the folders they name unless the
# environment names others.
build=${DRUV_BUILD_DIR:-build}
cmake --preset default -B "$build" -DBUILD_TESTING=ON -DDRUV_REQUIRE_GOOGLETEST=ON >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

[ "${DRUV_SKIP_SANITIZE:-0}" = 1 ] && exit 0

sanitize_build=${DRUV_SANITIZE_BUILD_DIR:-build-sanitize}
cmake --preset sanitize -B "$sanitize_build" >/dev/null
cmake --build "$sanitize_build" -j "$jobs"
reports="$sanitize_build/sanitizer-reports"
rm -f "$reports"/*
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$sanitize_build" --output-on-failure -j "$jobs"
# druv writes its reports there (see cmake/sanitizer_log.cpp), also from
# runs whose output a test did not compare.
if [ -n "$(ls -A "$reports" 2>/dev/null)" ]; then
  echo "sanitizer reports from druv:" >&2
  cat "$reports"/* >&2
  exit 1
fi
echo "sanitizer pass: no report"
