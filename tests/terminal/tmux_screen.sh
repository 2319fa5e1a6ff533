# Helpers of the terminal tests, sourced by them: druv runs on a private
# tmux server at 80 x 25, is typed at as a person would, and the whole screen
# is compared with what a person must see.  Sets $work, a fresh folder that
# goes away at the end, and $failures.

# Exit status 77 tells CTest that the test was skipped.
if ! command -v tmux >/dev/null 2>&1; then
  echo "terminal test: skipped, tmux is not installed (apt-get install tmux; .ci/run installs it)" >&2
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/druv-terminal-XXXXXX")
socket=druv-terminal-$$
# A private server: its own socket directory, no configuration file.
export TMUX_TMPDIR="$work"
unset TMUX
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tmux_ kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

failures=0
step=""

# Starts the shell script SCRIPT in the session "druv" on an 80 x 25 pane.
start_session() {
  tmux_ new-session -d -s druv -x 80 -y 25 "sh '$1'" || exit 1
  size=$(tmux_ display-message -p -t druv '#{pane_width}x#{pane_height}')
  if [ "$size" != "80x25" ]; then
    echo "terminal test: the pane is $size, not 80x25" >&2
    exit 1
  fi
}

# The screen as capture-pane shows it: 25 lines, trailing blanks dropped.
screen() { tmux_ capture-pane -p -t druv; }

# EXPECTED (the lines given) padded with empty lines to 25.
expect() {
  printf '%s\n' "$@" >"$work/expected"
  lines=$#
  while [ "$lines" -lt 25 ]; do echo >>"$work/expected"; lines=$((lines + 1)); done
}

# Runs the command given every 0.1 s until it succeeds, for up to 15 s;
# false when it never did.
keep_trying() {
  tries=0
  while [ $tries -lt 150 ]; do
    "$@" && return 0
    sleep 0.1
    tries=$((tries + 1))
  done
  return 1
}

screen_is_expected() {
  screen >"$work/actual" 2>/dev/null
  cmp -s "$work/expected" "$work/actual"
}

# Waits up to 15 s for the screen to be the expected one.
check_screen() {
  step=$1
  if keep_trying screen_is_expected; then
    echo "ok: $step"
    return 0
  fi
  echo "FAILED: $step; expected screen, then actual:" >&2
  sed 's/^/  |/' "$work/expected" >&2
  echo "  ----" >&2
  sed 's/^/  |/' "$work/actual" >&2
  failures=$((failures + 1))
  return 1
}

# DRUV's main menu, then the lines given.
menu_rows() {
  expect "DRUV V2.2 1987                  Main Menu               Release A.01" \
    "" \
    "Operations : C : Logic Compiler      System Operations : R : Run OS Commands" \
    "             O : Optimizer                               E : Exit to OS" \
    "             J : JEDEC Output/List Equations             H : Help" \
    "             T : Test Vector Generator" \
    "             S : Simulator" \
    "" \
    "$@"
}

# Everything after a failed step would fail too; stop there.
check_or_stop() { check_screen "$1" || exit 1; }

# Types TEXT as it stands, no key names.
type_text() { tmux_ send-keys -t druv -l -- "$1"; }

# Presses the keys named (Enter, Up, Left, Tab, F3, C-c, ...).
press() { tmux_ send-keys -t druv "$@"; }

# Types one answer and its return key.
answer() {
  [ -n "$1" ] && type_text "$1"
  press Enter
}

# Ends the test with the count of failed checks.
finish() {
  if [ $failures -ne 0 ]; then
    echo "$1: $failures check(s) failed" >&2
    exit 1
  fi
  echo "$1: all screens as expected"
}
