#!/bin/sh
# The open-flow wrappers and the files they are given: an output that is
# one of the step's inputs, a folder or a FIFO is refused in one line and
# the folder is left as it was; names are taken as they are; an output is
# whole or the old one stays, on a full disk too; a run touches nothing
# outside the working folder but its outputs; a file's text is never
# obeyed as a command and is quoted within a bound, its control bytes
# shown; the time limit covers the whole step.  Skipped (status 77) where
# yosys or Icarus Verilog is missing.
#   files_test.sh SOURCE_DIR GALFIT FLOWDATA
set -u
PATH=$1/examples/open-flow/bin:$PATH
DRUV_GALFIT=$2 DRUV_FLOWDATA=$3
export PATH DRUV_GALFIT DRUV_FLOWDATA
for tool in yosys iverilog vvp berkeley-abc; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/druv-files.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  printf "FAIL: %s\n" "$*"
  failures=$((failures + 1))
}
nl='
'

# The designs: a gate, a module that uses another, a clocked counter, a
# testbench that prints many lines, and a GAL's fuse map of a counter
# whose registers start at 0.
mkdir "$work/home" "$work/scratch" "$work/fixtures"
cd "$work/fixtures" || exit 1
cat >and2.v <<'EOF'
module and2 (input a, input b, output y);
  assign y = a & b;
endmodule
EOF
cat >and2_tb.v <<'EOF'
module and2_tb;
  reg a = 0, b = 0;
  wire y;
  integer n;
  and2 dut (.a(a), .b(b), .y(y));
  initial begin
    for (n = 0; n < 20000; n = n + 1) $display("line %0d of a testbench that says much", n);
    #1 $display(y === 0 ? "PASS" : "FAIL");
    $finish;
  end
endmodule
EOF
cat >top.v <<'EOF'
module top (input a, input b, output y);
  and2 inner (.a(a), .b(b), .y(y));
endmodule
EOF
cat >count.v <<'EOF'
module count (input clk, input en, output reg [7:0] q = 0);
  always @(posedge clk) if (en) q <= q + 8'd1;
endmodule
EOF
printf 'set_io a 78\nset_io b 79\nset_io y 99\n' >pins.pcf
cp "$1/examples/open-flow/workspace/counter22.v" "$1/examples/open-flow/workspace/counter22.pcf" .
{
  lgc -i and2.v -o and2.il && lgc -i counter22.v -o counter22.il &&
    jm -i counter22.il -o counter22.jed -d gal22v10
} >../made.log 2>&1 || { cat ../made.log; echo "FAIL: the fixtures could not be made"; exit 1; }
mkdir outdir
mkfifo fifo
ln -s and2.v link.lst
printf 'set_io carry 78\n' >a=b.pcf

# A fresh copy of the fixtures, as the folder of the next case, so that
# each case shows its own fault.
fresh() {
  cd "$work" && rm -rf w && cp -R fixtures w && cd w
}
# Scratch folders in a folder of the test's own, so that one left behind
# shows.
TMPDIR=$work/scratch HOME=$work/home
export TMPDIR HOME

# The folder as it stands: every name, with its mode and a checksum.
snapshot() {
  find . -exec sh -c 'for f; do printf "%s " "$(stat -c %A "$f")"; [ -f "$f" ] && cksum <"$f" | tr -d "\n"; printf " %s\n" "$f"; done' sh {} + |
    sort
}

# refused COMMAND MESSAGE: COMMAND ends with status 1, says MESSAGE, one
# line, and leaves the folder as it was.
refused() {
  snapshot >../before
  timeout 60 sh -c "$1" >../out 2>../err
  status=$?
  snapshot >../after
  [ $status -eq 1 ] || fail "$1: status $status"
  [ "$(cat ../err)" = "$2" ] || fail "$1: said \"$(cat ../err)\", not \"$2\""
  cmp -s ../before ../after || fail "$1: the folder changed: $(diff ../before ../after | tr '\n' ' ')"
}

# An output that is one of the step's inputs, one of the files of the
# design, a folder or a FIFO.
fresh && refused 'sim -i and2.il -o and2.v -e and2.v' \
  'sim: the output and2.v is the source (-e) of this run; name another'
fresh && refused 'sim -i and2.v -o and2_tb.v -b and2_tb.v' \
  'sim: the output and2_tb.v is the testbench (-b) of this run; name another'
fresh && refused 'jm -i and2.il -o and2.il' 'jm: the output and2.il is the netlist (-i) of this run; name another'
fresh && refused 'jm -i and2.il -o pins.pcf -p pins.pcf' \
  'jm: the output pins.pcf is the pin file (-p) of this run; name another'
fresh && refused 'testv -i counter22.jed -o counter22.jed' \
  'testv: the output counter22.jed is the design (-i) of this run; name another'
fresh && refused 'lgc -i and2.v -o and2.v' 'lgc: the output and2.v is the design (-i) of this run; name another'
fresh && refused 'lgc -i and2.v -o link.lst' 'lgc: the output link.lst is the design (-i) of this run; name another'
fresh && refused 'lgc -i top.v -o and2.v' "lgc: reading and2.v too, for the module and2
lgc: the output and2.v is and2.v, a file of the design; name another"
fresh && refused 'jm -i and2.il -o ab.jed -p a=b.pcf' \
  'jm: the pin file ./a=b.pcf names carry (line 1), which is no port of and2.il'
fresh && refused 'optimize -i and2.il -o and2.il' \
  'optimize: the output and2.il is the netlist (-i) of this run; name another'
fresh && refused 'jm -i counter22.jed -o outdir -e' 'jm: the output outdir is a folder; name a file'
fresh && refused 'sim -i and2.v -o fifo -e and2.v' \
  'sim: the output fifo is not a file (a FIFO or a device, say); name a file'
fresh && refused 'testv -i and2.v -o fifo' 'testv: the output fifo is not a file (a FIFO or a device, say); name a file'

# A fuse map's notes are data: a REGISTER note that is not as jm writes
# it reaches no yosys script, and is said to be left out; a file's text
# in a message is cut at a bound and shows its control bytes.  A record
# in a configuration that would write Verilog of its own is refused.
fresh
sed 's/^\(N REGISTER count\[0\] ON PIN [0-9]* STARTS 0\)\*/\1;;;*/' counter22.jed |
  sed "s/$(printf '\003')..../$(printf '\003')0000/" >notes.jed
grep -q ';;;' notes.jed || fail "the fixture notes.jed has no note to break"
sim -i notes.jed -o notes.sim -e counter22.v >../out 2>../err
status=$?
case $(cat ../err) in
  *'sim: the note "REGISTER count[0] ON PIN '*' STARTS 0;;;" of notes.jed is not one jm writes: the proof leaves it out'*"${nl}sim: PASS: notes.jed behaves as counter22.v "*) ;;
  *) fail "a map with a broken note: status $status, said $(cat ../err)" ;;
esac
esc=$(printf '\033')
awk -v esc="$esc" 'BEGIN { printf "set_io "; for (k = 0; k < 50000; k++) printf "a%s[2J", esc; print " 78" }' >junk.pcf
jm -i and2.il -o junk.jed -p junk.pcf >../out 2>../err
case $(cat ../err) in
  *"$esc"* | *"$nl"*) fail "a name of a pin file quoted: $(wc -c <../err) bytes, $(wc -l <../err) lines" ;;
  'jm: the pin file junk.pcf names a^[[2Ja^[[2J'*'...'*'^[[2J (line 1), which is no port of and2.il') ;;
  *) fail "a name of a pin file quoted: $(cat ../err)" ;;
esac
[ "$(wc -c <../err)" -le 301 ] || fail "a name of a pin file quoted in $(wc -c <../err) bytes"
fresh
awk '/^N PORT output/ && !done { for (k = 0; k < 200; k++) printf "N PORT input [4095:0] junk%d*\n", k; done = 1 } { print }' \
  counter22.jed | sed "s/$(printf '\003')..../$(printf '\003')0000/" >ports.jed
started=$(date +%s)
refused 'testv -i ports.jed -o ports.tst -t 30' \
  'testv: ports.jed: its notes give the design 819213 port bits, more than a GAL has pins (24); they are no notes of jm'"'"'s'
[ $(($(date +%s) - started)) -lt 20 ] || fail "testv took $(($(date +%s) - started)) s to refuse ports.jed"

# The time limit covers the whole step, yosys's synthesis too: a wide
# multiplier takes yosys some 15 s.
fresh
printf 'module slow (input [159:0] a, input [159:0] b, output [319:0] y);\n  assign y = a * b;\nendmodule\n' >slow.v
started=$(date +%s)
refused 'testv -i slow.v -o slow.tst -t 1' 'testv: stopped at its time limit of 1 s (-t SECONDS gives it more)'
[ $(($(date +%s) - started)) -lt 12 ] || fail "testv -t 1 took $(($(date +%s) - started)) s"
# Every step has its limit, and nothing in the environment turns it off:
# a yosys that never ends is stopped at lgc's and optimize's limits too,
# and at testv's with a deadline left in the environment.
fresh
mkdir -p ../stuck && printf '#!/bin/sh\nexec sleep 60\n' >../stuck/yosys && chmod +x ../stuck/yosys
for stuck in "lgc -i and2.v -o stuck.il -w 1|lgc: stopped at its time limit of 1 s (-w SECONDS gives it more)" \
  "optimize -i and2.il -o stuck.il -t 1|optimize: stopped at its time limit of 1 s (-t SECONDS gives it more)" \
  "DRUV_FLOW_DEADLINE=$(($(date +%s) + 3600)) testv -i and2.v -o stuck.tst -t 1|testv: stopped at its time limit of 1 s (-t SECONDS gives it more)"; do
  started=$(date +%s)
  refused "PATH=$work/stuck:\$PATH ${stuck%%|*}" "${stuck#*|}"
  [ $(($(date +%s) - started)) -lt 12 ] || fail "${stuck%%|*} took $(($(date +%s) - started)) s"
done
if command -v nextpnr-ice40 >/dev/null 2>&1; then
  fresh
  jm -i and2.il -o and2.jed -p pins.pcf >../out 2>&1 || fail "jm -i and2.il: $(cat ../out)"
  sed 's|^port input a -$|port input a [0:0];initial/**/$display("obeyed");//|' and2.jed >record.jed
  refused 'testv -i record.jed -o record.tst' \
    'testv: record.jed carries a record of its design that is not jm'"'"'s: port input a [0:0];initial/**/$display("obeyed");//'
fi

# A file beside the top file that is more than the flow reads is not
# searched for the modules the design uses (a sparse file, quick to make).
fresh
printf 'module inner (input a, output y);\n  assign y = a;\nendmodule\n' >inner.v
truncate -s 65M inner.v
sed 's/and2 inner/inner i/' top.v >outer.v
refused 'lgc -i outer.v -o outer.il' "lgc: inner.v is more than the 64 MB the flow reads: it is not searched for modules
lgc: the module inner, used in top, is defined in no .v or .sv file beside outer.v (testbenches, *_tb.v and *_tb.sv, are not read)
lgc: synthesis of outer.v failed"

# Names as they are: a backslash, a trailing line break, a pattern of
# yosys's, a semicolon, a leading dash; in what yosys says of a file too.
fresh
printf 'module bad (input a, output y);\n  assign y = a +;\nendmodule\n' >'b\ad.v'
refused "lgc -i 'b\\ad.v' -o bad.il" "lgc: b\\ad.v:2: syntax error, unexpected ';'
lgc: synthesis of b\\ad.v failed"
fresh
cp and2.il 'a\tb.il'
cp and2.il 'n[1].il'
sed 's/and2/wrong/g' and2.il >n1.il
newline=$(printf 'nl.int\nx')
newline=${newline%x}
for command in "jm -i 'a\\tb.il' -o 'res\\cult.lst' -e" "optimize -i 'n[1].il' -o \"\$newline\"" \
  "jm -i and2.il -o 'x;y' -e" "lgc -i and2.v -o -dash.int"; do
  newline=$newline sh -c "$command" >../out 2>../err || fail "$command: $(cat ../err)"
done
[ -f 'res\cult.lst' ] && [ ! -e res ] || fail "jm -o 'res\\cult.lst' wrote: $(ls)"
[ -f "$newline" ] && [ ! -e nl.int ] || fail "optimize -o 'nl.int<line break>' wrote: $(ls)"
grep -q 'and2' "$newline" && ! grep -q wrong "$newline" || fail "optimize -i 'n[1].il' read n1.il"
[ -f 'x;y' ] && [ -f ./-dash.int ] || fail "the names x;y and -dash.int: $(ls)"

# The time limit's watch and the tools leave nothing behind: no scratch
# folder, nothing in the home folder (yosys's history).
[ -z "$(ls -A "$work/scratch")" ] || fail "scratch folders left: $(ls -A "$work/scratch")"
[ -z "$(ls -A "$work/home")" ] || fail "the runs wrote into the home folder: $(ls -A "$work/home")"

# An output is written beside its destination and renamed there: on a
# full disk (a small tmpfs, in a mount namespace of the test's own) the
# old output stays, whole, with its mode, and nothing else is left.
# Where no tmpfs can be mounted, the check is skipped.
cat >../full.sh <<'FULL'
cd "$1" || exit 1
mount -t tmpfs -o size=192k tmpfs "$2" || exit 77
cd "$2" || exit 1
cp "$1/and2.v" "$1/and2_tb.v" "$1/count.v" .
printf 'old log\n' >old.sim && chmod 640 old.sim
printf 'old vectors\n' >old.tst && chmod 604 old.tst
umask 077
sim -i and2.v -o old.sim -b and2_tb.v 2>"$3/sim.err"
echo "sim $?" >"$3/statuses"
testv -i count.v -o old.tst -n 40000 2>"$3/testv.err"
echo "testv $?" >>"$3/statuses"
ls -A >"$3/left"
stat -c '%n %a' old.sim old.tst >"$3/modes"
cat old.sim old.tst >"$3/contents"
FULL
fresh
mkdir ../full
if [ "$(id -u)" -eq 0 ]; then
  unshare --mount sh ../full.sh "$PWD" "$work/full" "$work" >../out 2>&1
else
  unshare --user --map-root-user --mount sh ../full.sh "$PWD" "$work/full" "$work" >../out 2>&1
fi
case $? in
  77 | 1) [ -f ../statuses ] || echo "skipped: the full disk (no tmpfs could be mounted: $(cat ../out))" ;;
esac
if [ -f ../statuses ]; then
  [ "$(cat ../statuses)" = "sim 1${nl}testv 1" ] || fail "on a full disk: $(cat ../statuses)"
  grep -q '^sim: could not write old.sim: .*No space left on device$' ../sim.err ||
    fail "sim on a full disk said: $(cat ../sim.err)"
  grep -q '^testv: could not write old.tst: ' ../testv.err || fail "testv on a full disk said: $(cat ../testv.err)"
  [ "$(cat ../contents)" = "old log${nl}old vectors" ] || fail "on a full disk the old outputs are now: $(head -c 200 ../contents)"
  [ "$(cat ../modes)" = "old.sim 640${nl}old.tst 604" ] || fail "on a full disk the modes are now: $(cat ../modes)"
  [ "$(sort ../left | tr '\n' ' ')" = "and2.v and2_tb.v count.v old.sim old.tst " ] ||
    fail "on a full disk these are left: $(cat ../left)"
fi

# A new output has the mode a new file gets.
(umask 027 && lgc -i and2.v -o mode.il 2>/dev/null)
[ "$(stat -c %a mode.il)" = 640 ] || fail "a new output under umask 027 has the mode $(stat -c %a mode.il)"

if [ $failures -ne 0 ]; then
  echo "the wrappers' files: $failures check(s) failed"
  exit 1
fi
echo "the wrappers' files: refused in one line, named as given, whole or left as they were"
