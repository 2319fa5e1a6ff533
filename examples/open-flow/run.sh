#!/bin/sh
# Starts DRUV on the open flow: installs yosys, Berkeley ABC, Icarus
# Verilog, nextpnr-ice40 and the icestorm tools when they are missing (as
# root; otherwise says how), builds DRUV if needed, lays a fresh copy of the
# workspace in a scratch folder and starts DRUV there with the five wrapper
# tools first on PATH.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
packages="yosys berkeley-abc iverilog nextpnr-ice40 fpga-icestorm fpga-icestorm-chipdb"

missing=
for tool in yosys berkeley-abc iverilog vvp nextpnr-ice40 icepack icetime icebox_vlog; do
  command -v "$tool" >/dev/null 2>&1 || missing=yes
done
[ -f /usr/share/fpga-icestorm/chipdb/chipdb-1k.txt ] || [ -f /usr/local/share/icebox/chipdb-1k.txt ] ||
  [ -f /usr/share/icebox/chipdb-1k.txt ] || missing=yes
if [ -n "$missing" ]; then
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "Installing $packages ..." >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -qq --no-install-recommends -- $packages >&2 ||
      { apt-get update -qq >&2 && apt-get install -y -qq --no-install-recommends -- $packages >&2; }
  else
    echo "The open flow needs yosys, Berkeley ABC, Icarus Verilog, nextpnr-ice40 and the" >&2
    echo "icestorm tools with their chip database. Install them with" >&2
    echo "    sudo apt-get install --no-install-recommends $packages" >&2
    echo "and run $0 again." >&2
    exit 1
  fi
fi

exec "$top/run-demo.sh" "$here/workspace" "$here/bin"
