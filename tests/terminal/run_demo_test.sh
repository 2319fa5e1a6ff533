#!/bin/sh
# Runs the installed run-demo.sh under tmux at 80 x 25 and ends DRUV at its
# menu in each way a person does (e, Ctrl-D, Ctrl-C with and without the
# line editor, Ctrl-C after part of an answer): the prompt keeps what was
# typed, and the script's "DRUV ended" starts a line of its own.
#   run_demo_test.sh BUILD_DIR CMAKE
set -u
build_dir=$1
cmake=$2

. "$(dirname "$0")/tmux_screen.sh"

root=$work/root
for component in druv standins demo; do
  DESTDIR=$root "$cmake" --install "$build_dir" --prefix /usr --component "$component" \
    >"$work/install.log" 2>&1 || { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
done

ENDED="DRUV ended; its workspace stays in $work/druv-workspace."

# The rows of the screen from the menu's prompt on, a wrapped line joined,
# blank rows at the end dropped, with the workspace's random name cut away.
rows_after_menu() {
  tmux_ capture-pane -p -J -t druv | sed -n '9,$p' | sed 's/ *$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' |
    sed "s|^\(DRUV ended; its workspace stays in $work/druv-workspace\.\).*|\1|"
}
rows_are() { [ "$(rows_after_menu)" = "$1" ]; }

# Case NAME, the environment of run-demo.sh, the keys (tmux's names, or
# text:TEXT typed before a Ctrl-C), the rows expected.
try_case() {
  # The pane's shell outlives a Ctrl-C: caught, not ignored, so that the
  # script and DRUV get it as from an interactive shell.
  cat >"$work/run.sh" <<RUN
trap : INT QUIT
TMPDIR='$work' XDG_STATE_HOME='$work/state' PATH=/usr/bin:/bin $2 '$root/usr/share/druv/run-demo.sh'
sleep 600
RUN
  # One session, its pane started afresh for each case.
  if [ -z "$started" ]; then
    start_session "$work/run.sh"
    started=yes
  else
    tmux_ respawn-pane -k -t druv "sh '$work/run.sh'"
  fi
  if ! keep_trying rows_are "Enter Command:"; then
    echo "FAILED: $1: no menu"; screen; failures=$((failures + 1))
  else
    case $3 in
      # Ctrl-C only once the text shows, as a person presses it: one that
      # comes before DRUV has read the text flushes it from the terminal.
      text:*)
        type_text "${3#text:}"
        keep_trying rows_are "Enter Command: ${3#text:}"
        press C-c
        ;;
      # shellcheck disable=SC2086 # key names, one word each
      *) press $3 ;;
    esac
    if keep_trying rows_are "$4"; then
      echo "ok: $1"
    else
      echo "FAILED: $1; expected, then shown:"
      printf '%s\n' "$4" | sed 's/^/  |/'
      echo "  ----"
      rows_after_menu | sed 's/^/  |/'
      failures=$((failures + 1))
    fi
  fi
}
started=

# e and return: the terminal echoed the line end.
try_case "e" "" "e Enter" "$(printf 'Enter Command: e\n%s' "$ENDED")"
try_case "Ctrl-D" "" C-d "$(printf 'Enter Command:\n%s' "$ENDED")"
try_case "Ctrl-C at the editor" "" C-c "$(printf 'Enter Command:\n%s' "$ENDED")"
try_case "Ctrl-C without the editor" DRUV_NO_EDIT=1 C-c "$(printf 'Enter Command: ^C\n%s' "$ENDED")"
try_case "Ctrl-C after part of an answer" "" text:ab \
  "$(printf 'Enter Command: ab\n\n%s' "$ENDED")"
finish "run_demo_test"
