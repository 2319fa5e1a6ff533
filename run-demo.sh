#!/bin/sh
# Builds DRUV if needed, lays a fresh copy of the demo workspace in a scratch
# folder and starts DRUV there, with the stand-in tools on PATH and the
# stand-in command interpreter as COMSPEC.
set -eu
top=$(cd "$(dirname "$0")" && pwd)
build=${DRUV_BUILD_DIR:-$top/build}
if [ ! -x "$build/druv" ] || [ ! -x "$build/standins/druv-command" ]; then
  cmake -S "$top" -B "$build" >/dev/null
  cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
fi
workspace=$(mktemp -d "${TMPDIR:-/tmp}/druv-demo.XXXXXX")
cp -R "$top/demo/." "$workspace/"
echo "DRUV demo workspace: $workspace" >&2
cd "$workspace"
PATH="$build/standins/bin:$PATH" COMSPEC="$build/standins/druv-command" exec "$build/druv"
