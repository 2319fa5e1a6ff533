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
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
  -DDRUV_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 120
