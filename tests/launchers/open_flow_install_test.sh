#!/bin/sh
# Runs the installed examples/open-flow/run.sh where the open tools are
# missing, with a stand-in apt-get that answers as apt does and prints the
# many lines of an install, and a stand-in id: run by root, run.sh says in
# one line what it installs and how much, keeps apt's lines to the log it
# names and starts DRUV; after a failed install it ends with the log's last
# lines; run by anyone else it says how to install the tools.  Given a
# folder of the user's own, it starts DRUV there, with the options list
# and help file put in it where it has none of its own.
#   open_flow_install_test.sh BUILD_DIR CMAKE
set -u
build_dir=$1
cmake=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/druv-open-flow-install.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

root=$work/root
for component in druv standins demo examples; do
  DESTDIR=$root "$cmake" --install "$build_dir" --prefix /usr --component "$component" \
    >"$work/install.log" 2>&1 || { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
done
run_sh=$root/usr/share/druv/examples/open-flow/run.sh

# A PATH of what the scripts need and none of the open tools.
bin=$work/bin
mkdir "$bin"
for tool in sh awk cat cp dirname mkdir mktemp tail; do
  ln -s "$(command -v "$tool")" "$bin/$tool" || exit 1
done
cat >"$bin/id" <<'ID'
#!/bin/sh
echo "$STANDIN_UID"
ID
# apt-get: knows the packages once "update" ran when STANDIN_LISTS_OLD is
# set; the install prints 780 lines and ends with STANDIN_INSTALL_STATUS.
cat >"$bin/apt-get" <<'APT'
#!/bin/sh
echo "$*" >>"$STANDIN_CALLS"
case $1 in
  update) : >"$STANDIN_CALLS.updated"; echo "Reading package lists..."; exit 0 ;;
esac
if [ -n "${STANDIN_LISTS_OLD:-}" ] && [ ! -f "$STANDIN_CALLS.updated" ]; then
  echo "E: Unable to locate package yosys" >&2
  exit 100
fi
case $2 in
  --assume-no)
    echo "The following NEW packages will be installed:"
    echo "  berkeley-abc fpga-icestorm yosys"
    echo "0 upgraded, 155 newly installed, 0 to remove and 0 not upgraded."
    echo "Need to get 122 MB of archives."
    echo "After this operation, 672 MB of additional disk space will be used."
    echo "Abort."
    exit 1 ;;
esac
i=0
while [ $i -lt 780 ]; do i=$((i + 1)); echo "Unpacking package-$i ..."; done
exit "${STANDIN_INSTALL_STATUS:-0}"
APT
chmod +x "$bin/id" "$bin/apt-get"

# Runs run.sh as the user $1 with the environment given after it, "e" on
# its standard input; its output in $work/out and $work/err.
run() {
  uid=$1
  shift
  rm -f "$work/calls"*
  mkdir -p "$work/tmp"
  printf 'e\n' | env -i PATH="$bin" TMPDIR="$work/tmp" STANDIN_UID="$uid" \
    STANDIN_CALLS="$work/calls" "$@" sh "$run_sh" $folder >"$work/out" 2>"$work/err"
}
folder=''


# The log that the one line names.
named_log() { sed -n 's/.*apt'"'"'s output goes to \([^ ]*\)$/\1/p' "$work/err"; }

PACKAGES="yosys berkeley-abc iverilog nextpnr-ice40 fpga-icestorm fpga-icestorm-chipdb"
SAID="Installing the open flow's tools ($PACKAGES) with apt-get, 155 packages: 122 MB to download, 672 MB on disk; apt's output goes to"

# Root, lists up to date, then lists that must be fetched first: one line
# before DRUV's menu, apt's lines in the log alone.
for lists in "" old; do
  run 0 STANDIN_LISTS_OLD="$lists"
  status=$?
  case=${lists:-fresh}
  [ "$status" -eq 0 ] || fail "$case lists: status $status: $(cat "$work/err")"
  first=$(head -n 1 "$work/err")
  case $first in
    "$SAID $work/tmp/druv-open-flow-install."*) ;;
    *) fail "$case lists: said [$first]" ;;
  esac
  log=$(named_log)
  [ -n "$log" ] && [ "$(grep -c '^Unpacking' "$log")" -eq 780 ] ||
    fail "$case lists: the log [$log] does not hold the install's lines"
  grep -q "Unpacking\|Reading package lists\|Unable to locate" "$work/err" "$work/out" &&
    fail "$case lists: apt's lines reached the terminal"
  sed -n 2p "$work/err" | grep -q "^DRUV workspace: " ||
    fail "$case lists: DRUV did not start next: $(sed -n 2,3p "$work/err")"
  grep -q "^Enter Command: $" "$work/err" || fail "$case lists: no menu: $(cat "$work/err")"
  expect_install="install -y --no-install-recommends -- $PACKAGES"
  grep -qx -- "$expect_install" "$work/calls" || fail "$case lists: apt-get was called: $(cat "$work/calls")"
done
grep -qx update "$work/calls" || fail "old lists: apt-get update was not run"

# A failed install: status 1, the log's end shown, DRUV not started.
run 0 STANDIN_INSTALL_STATUS=100
status=$?
[ "$status" -eq 1 ] || fail "failed install: status $status"
log=$(named_log)
expected=$(printf 'apt-get could not install them; the end of %s:\n' "$log"
  i=776
  while [ $i -le 780 ]; do echo "Unpacking package-$i ..."; i=$((i + 1)); done)
[ "$(sed -n '2,$p' "$work/err")" = "$expected" ] ||
  fail "failed install said: $(sed -n '2,$p' "$work/err")"

# A folder of the user's own, made where it is not there: DRUV starts in
# it, with the options list and help file put there; one of the user's
# own stays as it is.
folder=$work/own/design
run 0
[ "$(sed -n 2p "$work/err")" = "DRUV in $folder (h explains each command); the options list \$druvopt.txt and the help file \$druvhlp.txt put there" ] ||
  fail "own folder said: $(sed -n 2p "$work/err")"
grep -q "^Enter Command: $" "$work/err" || fail "own folder: no menu: $(cat "$work/err")"
for data in '$druvopt.txt' '$druvhlp.txt'; do
  cmp -s "$folder/$data" "$root/usr/share/druv/examples/open-flow/workspace/$data" ||
    fail "own folder: $data is not the workspace's"
done
printf 'my own options\n' >"$folder/\$druvopt.txt"
run 0
[ "$(sed -n 2p "$work/err")" = "DRUV in $folder (h explains each command)" ] ||
  fail "own folder, again: said $(sed -n 2p "$work/err")"
[ "$(cat "$folder/\$druvopt.txt")" = "my own options" ] || fail "own folder: the user's options list was replaced"
[ "$(ls -A "$folder" | wc -l)" -eq 2 ] || fail "own folder holds: $(ls -A "$folder")"
folder=''

# Anyone else: how to install them, nothing run.
run 1000
status=$?
[ "$status" -eq 1 ] || fail "not root: status $status"
grep -qx "    sudo apt-get install --no-install-recommends $PACKAGES" "$work/err" ||
  fail "not root said: $(cat "$work/err")"
[ -f "$work/calls" ] && fail "not root: apt-get was run: $(cat "$work/calls")"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "run.sh installs the open tools in one line and a log"
