#!/bin/sh
# Builds DRUV if needed, lays a fresh copy of a workspace (default: the demo
# workspace) in a scratch folder and starts DRUV there, with a folder of
# tools (default: the stand-in tools) first on PATH and the stand-in command
# interpreter as COMSPEC.
#   run-demo.sh [WORKSPACE-FOLDER [TOOL-FOLDER]]
set -eu
top=$(cd "$(dirname "$0")" && pwd)
build=${DRUV_BUILD_DIR:-$top/build}
source_workspace=${1:-$top/demo}
tools=${2:-$build/standins/bin}
if [ ! -x "$build/druv" ] || [ ! -x "$build/standins/druv-command" ]; then
  cmake -S "$top" -B "$build" >/dev/null
  cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
fi
workspace=$(mktemp -d "${TMPDIR:-/tmp}/druv-workspace.XXXXXX")
cp -R "$source_workspace/." "$workspace/"
echo "DRUV workspace: $workspace (h explains each command)" >&2
cd "$workspace"
PATH="$tools:$PATH" COMSPEC="$build/standins/druv-command" exec "$build/druv"
