#!/bin/sh
# Cross-builds DRUV for 64-bit Windows with mingw-w64 and runs the unit and
# end-to-end tests under Wine, with Wine's own cmd.exe behind the recording
# interpreter.  Wine is kept quiet and self-contained: a private prefix in
# the build folder, no debug output, nothing written under $HOME, no display.
#   scripts/windows-tests.sh     (build folder: DRUV_WINDOWS_BUILD_DIR, default build-windows)
set -eu
cd "$(dirname "$0")/.."
for tool in x86_64-w64-mingw32-g++-posix wine wineboot wineserver; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "windows-tests: $tool is missing (apt-get install --no-install-recommends" \
      "g++-mingw-w64-x86-64-posix wine wine64)" >&2
    exit 1
  fi
done
jobs=$(nproc 2>/dev/null || echo 2)
# Wine starts processes slowly and, under heavy load, now and then not at
# all; a few parallel tests keep it well inside its limits.
test_jobs=$(( jobs < 8 ? jobs : 8 ))
build=${DRUV_WINDOWS_BUILD_DIR:-build-windows}
mkdir -p "$build"
build=$(cd "$build" && pwd)

export WINEPREFIX="$build/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
# One wineserver for the whole run: left to itself it exits when idle for a
# moment, and a test starting just then can fail to connect.
# Wine's own service processes start with the first program and outlive it,
# holding whatever standard streams it had: start them here on /dev/null,
# or ctest waits for a test's output pipe to close until the test times out.
wineserver -p
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wine cmd /c exit </dev/null >/dev/null 2>&1

cmake --preset mingw-w64 -B "$build" >/dev/null
cmake --build "$build" -j "$jobs"
# A test that fails is run once more: a second failure is DRUV's, a single
# one is Wine's process start (the POSIX suite runs the same tests without it).
ctest --test-dir "$build" --output-on-failure -j "$test_jobs" --timeout 120 \
  --repeat until-pass:2
