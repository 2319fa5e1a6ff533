#!/bin/sh
# Starts DRUV on the open flow through run-demo.sh (which, in the source
# tree, first brings the build up to date; installed, it starts the
# installed DRUV): in a fresh copy of the workspace in a scratch folder,
# or given a FOLDER of the user's own, there (made if it is not there),
# with the workspace's options list and help file put in it where it has
# none; the five wrapper tools first on PATH.  When yosys, Berkeley ABC,
# Icarus Verilog, nextpnr-ice40 or the icestorm tools are missing, it
# installs them if run as root, saying in one line what and how much, with
# apt's output kept in a log it names; otherwise it says how to install
# them.
#   run.sh [FOLDER]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
packages="yosys berkeley-abc iverilog nextpnr-ice40 fpga-icestorm fpga-icestorm-chipdb"
usage="usage: $0 [FOLDER]"
case ${1:-} in
  -h | --help)
    printf '%s\n%s\n' "$usage" "Starts DRUV on the open flow in FOLDER, or in a fresh copy of the samples."
    exit 0 ;;
esac
[ $# -le 1 ] || { echo "$usage" >&2; exit 2; }

# The installed copy sits in share/druv/examples/open-flow, the demo's
# run-demo.sh in share/druv; the source tree's at the top.
run_demo=$here/../../run-demo.sh

tools_missing() {
  for tool in yosys berkeley-abc iverilog vvp nextpnr-ice40 icepack icetime icebox_vlog; do
    command -v "$tool" >/dev/null 2>&1 || return 0
  done
  for chipdb in /usr/share/fpga-icestorm/chipdb/chipdb-1k.txt /usr/local/share/icebox/chipdb-1k.txt \
    /usr/share/icebox/chipdb-1k.txt; do
    [ -f "$chipdb" ] && return 1
  done
  return 0
}

# What apt would install, as "N packages: X to download, Y on disk", from
# apt-get's own summary (in the C locale, whose words are known); empty
# when apt does not know the packages.
install_size() {
  # shellcheck disable=SC2086 # the package names, one word each
  LC_ALL=C apt-get install --assume-no --no-install-recommends -- $packages 2>/dev/null | awk '
    / newly installed/ { count = $3 }
    /^Need to get / { download = $4 " " $5; sub(/\/.*/, "", download) }
    /^After this operation, .* will be used/ { disk = $4 " " $5 }
    END {
      if (count == "") exit
      if (count == 0) printf "no new packages"
      else printf "%s packages: %s to download, %s on disk", count, download, disk
    }'
}

install_tools() {
  export DEBIAN_FRONTEND=noninteractive
  log=$(mktemp "${TMPDIR:-/tmp}/druv-open-flow-install.XXXXXX")
  size=$(install_size)
  # Lists that are missing or old know none of the packages: fetch them.
  if [ -z "$size" ]; then
    apt-get update >>"$log" 2>&1 || true
    size=$(install_size)
  fi
  echo "Installing the open flow's tools ($packages) with apt-get, ${size:-the size unknown};" \
    "apt's output goes to $log" >&2
  # Lists older than the archive name files it no longer has: fetch them
  # and try once more.
  if ! install_packages && ! { apt-get update >>"$log" 2>&1 && install_packages; }; then
    echo "apt-get could not install them; the end of $log:" >&2
    tail -n 5 "$log" >&2
    exit 1
  fi
}

install_packages() {
  # shellcheck disable=SC2086 # the package names, one word each
  apt-get install -y --no-install-recommends -- $packages >>"$log" 2>&1
}

if tools_missing; then
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
    install_tools
  else
    echo "The open flow needs yosys, Berkeley ABC, Icarus Verilog, nextpnr-ice40 and the" >&2
    echo "icestorm tools with their chip database. Install them with" >&2
    echo "    sudo apt-get install --no-install-recommends $packages" >&2
    echo "and run $0 again." >&2
    exit 1
  fi
fi

exec "$run_demo" "$here/workspace" "$here/bin" "$@"
