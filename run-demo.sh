#!/bin/sh
# Brings the build of what the demo needs up to date (target demo: druv,
# the stand-in command interpreter and the stand-in tools; configured with
# the default preset the first time), showing it as it goes; lays a fresh
# copy of a workspace (default: the demo workspace) in a scratch folder and
# starts DRUV there, with a folder of tools (default: the stand-in tools)
# first on PATH and the stand-in command interpreter as COMSPEC.  When DRUV
# ends it says again where the workspace is, and exits with DRUV's status.
# Given a FOLDER of the user's own, DRUV starts there instead (made when it
# is not there), with the workspace's options list and help file put in
# it where it has none of its own; nothing else is copied.
#   run-demo.sh [WORKSPACE-FOLDER [TOOL-FOLDER [FOLDER]]]
# Environment: DRUV_BUILD_DIR (default build).
# The installed copy (share/druv/run-demo.sh) builds nothing: it runs the
# installed druv and stand-ins.
set -eu
top=$(cd "$(dirname "$0")" && pwd)

# Where the installed druv and stand-ins are, from this script's folder;
# CMakeLists.txt fills these in for the installed copy.
installed_bin=
installed_libexec=

if [ -z "$installed_bin" ]; then
  build=${DRUV_BUILD_DIR:-$top/build}
  case $build in /*) ;; *) build=$PWD/$build ;; esac
  echo "run-demo: bringing the build in $build up to date" >&2
  # Configured anew each time (a tenth of a second), so that a target
  # added since the last run is known; the first time with the preset.
  # The demo needs no GoogleTest, even where run-tests.sh asked for it.
  configure() {
    if [ -f "$build/CMakeCache.txt" ]; then
      cmake -S "$top" -B "$build" -DDRUV_REQUIRE_GOOGLETEST=OFF
    else
      (cd "$top" && cmake --preset default -B "$build")
    fi
  }
  configure >/dev/null || {
    echo "run-demo: configuring $build failed; DRUV needs a C++17 compiler and CMake 3.20 or later" >&2
    exit 1
  }
  cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target demo >&2
  druv=$build/druv
  interpreter=$build/standins/druv-command
  standin_tools=$build/standins/bin
  # The open flow's wrappers take the GAL fitter and flowdata of this build.
  DRUV_GALFIT=${DRUV_GALFIT:-$build/fitter/galfit}
  DRUV_FLOWDATA=${DRUV_FLOWDATA:-$build/flowdata/flowdata}
  export DRUV_GALFIT DRUV_FLOWDATA
else
  from_here() { case $1 in /*) printf '%s' "$1" ;; *) printf '%s' "$top/$1" ;; esac; }
  druv=$(from_here "$installed_bin")/druv
  interpreter=$(from_here "$installed_libexec")/druv-command
  standin_tools=$(from_here "$installed_libexec")/bin
fi

source_workspace=${1:-$top/demo}
tools=$(cd "${2:-$standin_tools}" && pwd)
own=${3:-}
if [ -n "$own" ]; then
  mkdir -p -- "$own"
  workspace=$(cd -- "$own" && pwd)
  put=''
  for data in 'options list:$druvopt.txt' 'help file:$druvhlp.txt'; do
    file=${data#*:}
    [ -e "$workspace/$file" ] || {
      cp -- "$source_workspace/$file" "$workspace/$file"
      put="${put:+$put and }the ${data%%:*} $file"
    }
  done
  printf '%s\n' "DRUV in $workspace (h explains each command)${put:+; $put put there}" >&2
else
  workspace=$(mktemp -d "${TMPDIR:-/tmp}/druv-workspace.XXXXXX")
  cp -R "$source_workspace/." "$workspace/"
  echo "DRUV workspace: $workspace (h explains each command)" >&2
fi
cd "$workspace"
# Ctrl-C at the menu ends DRUV, not this script, which then still says
# where the workspace is (DRUV gets the signal's default action, as a
# caught signal is not inherited).
trap : INT QUIT
status=0
PATH="$tools:$PATH" COMSPEC="$interpreter" "$druv" || status=$?
# The cursor may still stand after DRUV's last prompt: fed by a script,
# nothing has echoed the last answer's line end, and a signal that ends
# DRUV (Ctrl-C, Ctrl-\, a kill) leaves at most the terminal's ^C there.
if [ ! -t 0 ] || [ "$status" -gt 128 ]; then echo >&2; fi
[ -n "$own" ] || echo "DRUV ended; its workspace stays in $workspace" >&2
exit "$status"
