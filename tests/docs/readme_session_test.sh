#!/bin/sh
# Plays the README's demo session on DRUV under tmux at 80 x 25 and compares
# each screen the README shows with the screen itself.  A screen is the
# fenced block after "<!-- screen -->" (the whole screen from its top) or
# "<!-- screen, below the main menu -->"; what follows a prompt on one of
# its lines is typed there ("<CR>": nothing), and the screen is compared
# before the last answer's return.
#   readme_session_test.sh DRUV STANDIN_DIR SOURCE_DIR
set -u
druv=$1
standins=$2
source_dir=$3

. "$source_dir/tests/terminal/tmux_screen.sh"

# The prompts at which the README's sessions type an answer (each then
# has a blank before the answer).
PROMPTS='Enter Command:
Enter [arg 1]:
Enter [arg 2]:
Enter:
Specify File:'

mkdir "$work/screens"
awk -v out="$work/screens" '
  /^<!-- screen(, below the main menu)? -->$/ {
    n++
    kind = ($0 ~ /below/) ? "below-menu" : "whole"
    printf "%s", kind > (out "/" n ".kind")
    state = "before"
    next
  }
  state == "before" && /^```/ { state = "in"; printf "" > (out "/" n ".text"); next }
  state == "before" { printf "README.md:%d: a screen mark without a fenced block\n", NR; exit 1 }
  state == "in" && /^```/ { state = ""; close(out "/" n ".text"); next }
  state == "in" { print > (out "/" n ".text") }
  END { print n + 0 > (out "/count") }
' "$source_dir/README.md" || exit 1
screens=$(cat "$work/screens/count")
[ "$screens" -gt 0 ] || { echo "FAIL: the README shows no screen" >&2; exit 1; }

# The prompt that LINE begins with, if any.
prompt_of() {
  printf '%s\n' "$PROMPTS" | while IFS= read -r prompt; do
    case $1 in "$prompt "*) printf '%s' "$prompt"; break ;; esac
  done
}

# The last line of the screen that is not empty.
last_line() { screen | sed '/^$/d' | tail -n 1; }
last_line_is() { [ "$(last_line)" = "$1" ]; }

mkdir "$work/demo"
cp -R "$source_dir/demo/." "$work/demo/"
cat >"$work/run.sh" <<RUN
cd '$work/demo' || exit 1
XDG_STATE_HOME='$work/state' COMSPEC='$standins/druv-command' PATH='$standins/bin:/usr/bin:/bin' \
  '$druv'
sleep 600
RUN
start_session "$work/run.sh"
keep_trying last_line_is "Enter Command:" || { echo "FAIL: no main menu" >&2; screen >&2; exit 1; }

n=1
while [ "$n" -le "$screens" ]; do
  text=$work/screens/$n.text
  # The answers, one a line, and how the screen shows them.
  : >"$work/answers"
  while IFS= read -r line; do
    prompt=$(prompt_of "$line")
    [ -n "$prompt" ] && printf '%s\t%s\n' "$prompt" "${line#"$prompt "}" >>"$work/answers"
  done <"$text"
  # What the screen shows: no "<CR>", no blanks at the ends of lines.
  : >"$work/expected"
  if [ "$(cat "$work/screens/$n.kind")" = below-menu ]; then
    menu_rows
    head -n 8 "$work/expected" >"$work/menu"
    mv "$work/menu" "$work/expected"
  fi
  sed 's/ <CR>$//; s/ *$//' "$text" >>"$work/expected"
  lines=$(wc -l <"$work/expected")
  while [ "$lines" -lt 25 ]; do echo >>"$work/expected"; lines=$((lines + 1)); done

  answers=$(wc -l <"$work/answers")
  i=0
  while IFS="$(printf '\t')" read -r prompt answer; do
    i=$((i + 1))
    keep_trying last_line_is "$prompt" || { echo "FAIL: screen $n: no prompt [$prompt]" >&2; screen >&2; exit 1; }
    [ "$answer" = "<CR>" ] && answer=
    [ -n "$answer" ] && type_text "$answer"
    [ "$i" -lt "$answers" ] && press Enter
  done <"$work/answers"
  check_screen "README screen $n" || exit 1
  press Enter
  n=$((n + 1))
done
finish "readme_session_test"
