#!/bin/sh
# druv started in the background in a process group of its own that its
# shell has left (orphaned), under tmux: no shell can bring it to the
# foreground, so the terminal refuses it its input.  It ends as a failed
# read ends it, with the editor as without it (DRUV_NO_EDIT=1), at once
# and without spinning.
#   orphaned_test.sh DRUV editor|no-edit
set -u
druv=$1
mode=$2

. "$(dirname "$0")/tmux_screen.sh"

no_edit="LC_ALL=C.UTF-8"
[ "$mode" = no-edit ] && no_edit="DRUV_NO_EDIT=1"

# With job control the subshell is a job of its own, in the terminal's
# foreground while it runs; the shell started in the background there
# stays in its group when the subshell ends.  It starts druv only once
# that group is orphaned: its parent gone and the terminal handed back to
# the outer shell.  A read begun while the group still owned the terminal
# would stay blocked after, and test nothing.
cat >"$work/orphan.sh" <<'ORPHAN'
# Fields 4, 5 and 8 of /proc/PID/stat: the parent, the process group and
# the terminal's foreground group.
read_stat() { read -r _ _ _ ppid pgrp _ _ tpgid _ <"/proc/$1/stat"; }
orphaned() {
  read_stat $$ && own_group=$pgrp && foreground=$tpgid &&
    read_stat "$ppid" && [ "$pgrp" != "$own_group" ] && [ "$foreground" != "$own_group" ]
}
until orphaned; do sleep 0.02; done
exec "$@"
ORPHAN
cat >"$work/run.sh" <<RUN
set -m
( sh '$work/orphan.sh' env $no_edit '$druv' </dev/tty & echo \$! >'$work/pid' )
sleep 600
RUN

druv_ended() { ! kill -0 "$(cat "$work/pid")" 2>/dev/null; }

start_session "$work/run.sh"
menu_rows "Enter Command:" "=> Cannot read standard input: Input/output error"
check_screen "the terminal's input refused in an orphaned group"
if keep_trying druv_ended; then
  echo "ok: druv has ended"
else
  echo "FAILED: druv is still running" >&2
  kill "$(cat "$work/pid")"
  failures=$((failures + 1))
fi
finish "orphaned druv test ($mode)"
