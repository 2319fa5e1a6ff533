#!/bin/sh
# Builds DRUV and runs every test.
set -eu
cd "$(dirname "$0")"
build=${DRUV_BUILD_DIR:-build}
cmake -S . -B "$build" -DDRUV_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
