#!/bin/sh
# Line input at a terminal, under tmux on an 80 x 25 screen, in runs of
# druv, each after the last.  With the line editor: Left and a typed
# character insert mid-line, Up recalls the last answer, Tab completes file
# names, F3 repeats the last line, an 81st character rings the bell and is
# kept, an arrow key at R does not reach the shell, and the R history, a
# plain file cut to its last 500 lines past 1,000, survives a second start;
# a fifth run pastes (a child started by a pasted line reads what is typed
# after it, a CR LF ends one line), resizes the window (a full row widened
# stays one row), clears a line with Esc, types and deletes a UTF-8
# character, counts a joined emoji as tmux draws it, runs lines typed
# ahead of the cursor's answer, shows a line typed while output was held
# after a program left standard input non-blocking, presses Tab at a
# one-key prompt and ends with SIGUSR1.  Without it (DRUV_NO_EDIT=1) the terminal's own line input
# reads, as it always has: an arrow key is typed into the line.  Either way
# a child sees the terminal as it was, lines typed ahead reach the child
# or the shell after druv, and Ctrl-C at a prompt, the end of input and
# kill -TERM leave the terminal as it was.
#   line_editor_test.sh DRUV STANDIN_DIR editor|no-edit
set -u
druv=$1
standins=$2
mode=$3

. "$(dirname "$0")/tmux_screen.sh"

# The editor's runs read UTF-8 characters whole.
no_edit="LC_ALL=C.UTF-8"
[ "$mode" = no-edit ] && no_edit="DRUV_NO_EDIT=1"
name="line editor test ($mode)"

mkdir "$work/design" "$work/design/sub"
echo "a small design" >"$work/design/d.pld"
echo "a part" >"$work/design/sub/inner.pld"
echo "one half" >"$work/design/part-a.pld"
echo "the other" >"$work/design/part-b.pld"

# A history of 999 lines from earlier runs: the second line the first run
# adds makes it pass 1,000, and it is cut to its last 500.
if [ "$mode" = editor ]; then
  mkdir -p "$work/state/druv"
  i=0
  while [ $i -lt 999 ]; do i=$((i + 1)); echo "echo old $i"; done >"$work/state/druv/history"
fi

# Each run of druv writes its pid for kill, then how it ended and whether
# the terminal is as it was before the first; a line starts the next, and
# one that is not empty is kept.  The shell lives on when Ctrl-C ends druv.
# The fourth run's history folder cannot be made; the sixth runs in the C
# locale.
cat >"$work/run.sh" <<RUN
trap 'true' INT
cd '$work/design' || exit 1
stty -a >'$work/before'
for state in '$work/state' '$work/state' '$work/state' /dev/null/state '$work/state' '$work/state-c'; do
  locale=""
  [ "\$state" = '$work/state-c' ] && locale=LC_ALL=C
  sh -c 'echo \$\$ >"$work/pid"; exec env $no_edit \$1 XDG_STATE_HOME="\$0" \
    COMSPEC="$standins/druv-command" PATH="$standins/bin:/usr/bin:/bin" "$druv"' "\$state" \$locale
  echo "druv ended with status \$?"
  if stty -a | cmp -s - '$work/before'; then echo "terminal as before"; else echo "terminal changed"; fi
  read next
  [ -z "\$next" ] || echo "\$next" >'$work/shell-read'
done
sleep 600
RUN

# The bytes the druv that runs now has read, all from the terminal at a prompt.
bytes_read() { sed -n 's/^rchar: //p' "/proc/$(cat "$work/pid")/io"; }
has_read() { [ "$(bytes_read)" -ge "$1" ]; }
file_holds() { [ "$(cat "$1" 2>/dev/null)" = "$2" ]; }
last_line_is() { [ "$(screen | sed '/^$/d' | tail -n 1)" = "$1" ]; }
bell_flag_is() { [ "$(tmux_ display-message -p -t druv '#{window_bell_flag}')" = "$1" ]; }

# Waits up to 15 s for FILE to hold the line TEXT, the check named STEP.
wait_for_file() {
  if keep_trying file_holds "$1" "$2"; then
    echo "ok: $3"
    return 0
  fi
  echo "FAILED: $3; $1 does not hold \"$2\"" >&2
  failures=$((failures + 1))
  return 1
}

# Waits up to 15 s for the last line on the screen that is not empty to be TEXT.
wait_for_last_line() {
  keep_trying last_line_is "$1" && return 0
  echo "FAILED: the last line is not \"$1\":" >&2
  screen | sed 's/^/  |/' >&2
  failures=$((failures + 1))
  return 1
}

# Waits up to 15 s for tmux's bell flag of the window to be FLAG (1 once
# the bell has rung), the check named STEP.
expect_bell() {
  if keep_trying bell_flag_is "$1"; then
    echo "ok: $2"
    return 0
  fi
  echo "FAILED: $2; the bell flag is not $1" >&2
  failures=$((failures + 1))
  return 1
}

# COUNT times the letter LETTER.
letters() { printf "%${2}s" "" | tr ' ' "$1"; }

# The screen of a tool run's names, INPUT and OUTPUT.
names_screen() {
  expect "" "Input File: $1" "Compiler Output Destination: $2" "" "" \
    "Type O <CR> to set options" "     X <CR> to cancel the command" \
    "     <CR> to execute the command" "" "Enter:"
}

# Cancels the tool run whose names show and goes back to the main menu.
cancel_run() {
  answer x
  answer ""
  menu_rows "Enter Command:"
  check_or_stop "$1"
}

# The OS command shell after LINES.
os_shell_rows() { menu_rows "Enter Command: r" "" "$@"; }

# C at the main menu, and its file prompt: what is typed after a prompt has
# shown is not echoed by the terminal as well.
file_prompt() {
  answer c
  menu_rows "Enter Command: c" "" "Specify File:"
  check_or_stop "$1"
}

# R at the main menu, and its prompt.
os_prompt() {
  answer r
  os_shell_rows "OS command (<CR> return to DRUV):"
  check_or_stop "$1"
}

start_session "$work/run.sh"
menu_rows "Enter Command:"
check_or_stop "main menu"

if [ "$mode" = editor ]; then
  file_prompt "file prompt"
  type_text dpld
  press Left Left Left
  type_text .
  menu_rows "Enter Command: c" "" "Specify File: d.pld"
  check_or_stop "Left and a typed character insert mid-line"
  press Enter
  names_screen d.pld d.int
  check_or_stop "the edited name is used"
  cancel_run "main menu after the first run"

  file_prompt "file prompt again"
  press Up
  menu_rows "Enter Command: c" "" "Specify File: d.pld"
  check_or_stop "Up recalls the last name, not the one-key answers after it"
  press Enter
  names_screen d.pld d.int
  check_or_stop "the recalled name is used"
  cancel_run "main menu after the second run"

  file_prompt "file prompt for a completion"
  type_text su
  press Tab
  menu_rows "Enter Command: c" "" "Specify File: sub/"
  check_or_stop "Tab completes a folder with its slash"
  type_text i
  press Tab
  menu_rows "Enter Command: c" "" "Specify File: sub/inner.pld"
  check_or_stop "Tab completes a file of the folder"
  press Enter
  names_screen sub/inner.pld sub/inner.int
  check_or_stop "the completed name is used"
  cancel_run "main menu after the third run"

  file_prompt "file prompt for names that part"
  type_text par
  press Tab
  menu_rows "Enter Command: c" "" "Specify File: part-"
  check_or_stop "Tab completes as far as the names agree"
  press Tab
  menu_rows "Enter Command: c" "" "Specify File: part-" "part-a.pld  part-b.pld" \
    "Specify File: part-"
  check_or_stop "a second Tab lists the names"
  type_text b
  press Tab Enter
  names_screen part-b.pld part-b.int
  check_or_stop "the name completed after the list is used"
  cancel_run "main menu after the names that part"

  # "Specify File: " and 66 characters fill the first row.
  file_prompt "file prompt for a long name"
  type_text "$(letters a 80)"
  menu_rows "Enter Command: c" "" "Specify File: $(letters a 66)" "$(letters a 14)"
  check_or_stop "80 characters fit"
  expect_bell 0 "no bell so far"
  type_text b
  expect_bell 1 "the 81st character rings the bell"
  menu_rows "Enter Command: c" "" "Specify File: $(letters a 66)" "$(letters a 14)b"
  check_or_stop "an 81st character is kept, as without the editor"
  press Enter
  menu_rows "Enter Command: c" "" "Specify File: $(letters a 66)" "$(letters a 14)b" "" \
    "[$(letters a 79)" "a] does not exist" "Hit return to continue ..."
  check_or_stop "the name is cut to 80 characters, as a typed one is"
  answer ""
  menu_rows "Enter Command:"
  check_or_stop "main menu after the long name"

  os_prompt "OS command prompt"
  press Left
  answer "echo arrow ok"
  os_shell_rows "OS command (<CR> return to DRUV): echo arrow ok" "arrow ok" \
    "System (<CR> to return)>"
  check_or_stop "at R an arrow key does not reach the shell"
  press F3
  os_shell_rows "OS command (<CR> return to DRUV): echo arrow ok" "arrow ok" \
    "System (<CR> to return)> echo arrow ok"
  check_or_stop "F3 types the last line again"
  press Enter
  os_shell_rows "OS command (<CR> return to DRUV): echo arrow ok" "arrow ok" \
    "System (<CR> to return)> echo arrow ok" "arrow ok" "System (<CR> to return)>"
  check_or_stop "the line F3 typed runs"
  prompt_rows="OS command (<CR> return to DRUV): echo arrow ok|arrow ok|System (<CR> to return)> echo arrow ok|arrow ok"
else
  os_prompt "OS command prompt"
  press Up
  os_shell_rows "OS command (<CR> return to DRUV): ^[[A"
  check_or_stop "at R an arrow key is typed into the line, as without an editor"
  press C-u
  answer "echo typed"
  os_shell_rows "OS command (<CR> return to DRUV): echo typed" "typed" "System (<CR> to return)>"
  check_or_stop "the line typed after Ctrl-U runs"
  prompt_rows="OS command (<CR> return to DRUV): echo typed|typed"
fi

# PROMPT_ROWS (rows split at |) and then the lines given.
shell_screen() {
  old_ifs=$IFS
  IFS='|'
  # shellcheck disable=SC2086
  set -- $prompt_rows "$@"
  IFS=$old_ifs
  os_shell_rows "$@"
}

answer "stty -a | cmp -s - ../before && echo child saw the terminal as before"
shell_screen "System (<CR> to return)> stty -a | cmp -s - ../before && echo child saw the term" \
  "inal as before" "child saw the terminal as before" "System (<CR> to return)>"
check_or_stop "a child sees the terminal as it was"
# The terminal echoes Ctrl-C as ^C in its own line input; the editor does not.
interrupt_echo="^C"
[ "$mode" = editor ] && interrupt_echo=""
press C-c
shell_screen "System (<CR> to return)> stty -a | cmp -s - ../before && echo child saw the term" \
  "inal as before" "child saw the terminal as before" \
  "System (<CR> to return)> ${interrupt_echo}druv ended with status 130" "terminal as before"
check_or_stop "Ctrl-C at a prompt ends druv and gives the terminal back"

# Second run: the R history of the first, written in a file of mode 0600.
press Enter
menu_rows "Enter Command:"
check_or_stop "main menu of the second run"
os_prompt "OS command prompt of the second run"
if [ "$mode" = editor ]; then
  press Up
  os_shell_rows \
    "OS command (<CR> return to DRUV): stty -a | cmp -s - ../before && echo child saw" \
    " the terminal as before"
  check_or_stop "the R history survives a second start"
  press Up
  os_shell_rows "OS command (<CR> return to DRUV): echo arrow ok"
  check_or_stop "the line F3 repeated is in the history once"
  press Enter
  os_shell_rows "OS command (<CR> return to DRUV): echo arrow ok" "arrow ok" \
    "System (<CR> to return)>"
  check_or_stop "the recalled line runs"
  answer 'stat -c %a "$XDG_STATE_HOME/druv/history"'
  os_shell_rows "OS command (<CR> return to DRUV): echo arrow ok" "arrow ok" \
    "System (<CR> to return)> stat -c %a \"\$XDG_STATE_HOME/druv/history\"" "600" \
    "System (<CR> to return)>"
  check_or_stop "the history file has mode 0600"
  answer 'wc -l <"$XDG_STATE_HOME/druv/history"'
  os_shell_rows "OS command (<CR> return to DRUV): echo arrow ok" "arrow ok" \
    "System (<CR> to return)> stat -c %a \"\$XDG_STATE_HOME/druv/history\"" "600" \
    "System (<CR> to return)> wc -l <\"\$XDG_STATE_HOME/druv/history\"" "503" \
    "System (<CR> to return)>"
  check_or_stop "the history file was cut to 500 lines and holds the 3 added since"
else
  answer 'echo $XDG_STATE_HOME/druv/*'
  os_shell_rows "OS command (<CR> return to DRUV): echo \$XDG_STATE_HOME/druv/*" \
    "$work/state/druv/*" "System (<CR> to return)>"
  check_or_stop "no history file without the editor"
fi

# Lines typed ahead of a child reach it.  Whether the terminal echoes them
# depends on when they come, so the screen is cleared before the next check.
answer "cat >../typed"
answer "typed ahead"
wait_for_file "$work/typed" "typed ahead" "the child read the line typed ahead" || exit 1
press C-d
wait_for_last_line "System (<CR> to return)>" || exit 1
answer "printf '\033[H\033[J'"
expect "System (<CR> to return)>"
check_or_stop "screen cleared"
answer "cat ../typed"
expect "System (<CR> to return)> cat ../typed" "typed ahead" "System (<CR> to return)>"
check_or_stop "a line typed ahead reaches the child"
answer ""
menu_rows "Enter Command:"
check_or_stop "main menu again"
press C-d
menu_rows "Enter Command:" "druv ended with status 0" "terminal as before"
check_or_stop "Ctrl-D on an empty line is the end of input"

# Third run: E, and a line typed ahead of its end reaches the shell.
press Enter
menu_rows "Enter Command:"
check_or_stop "main menu of the third run"
press e Enter
answer "typed ahead"
wait_for_file "$work/shell-read" "typed ahead" "the shell read the line typed ahead of the end" ||
  exit 1

# Fourth run: no history file can be written, which nobody is told; then
# SIGTERM at a prompt.
menu_rows "Enter Command:"
check_or_stop "main menu of the fourth run"
os_prompt "OS command prompt of the fourth run"
answer "echo no file"
os_shell_rows "OS command (<CR> return to DRUV): echo no file" "no file" \
  "System (<CR> to return)>"
check_or_stop "a history that cannot be written is not mentioned"
if [ "$mode" = editor ]; then
  press Up
  os_shell_rows "OS command (<CR> return to DRUV): echo no file" "no file" \
    "System (<CR> to return)> echo no file"
  check_or_stop "the history of the run recalls lines all the same"
  press C-u
  os_shell_rows "OS command (<CR> return to DRUV): echo no file" "no file" \
    "System (<CR> to return)>"
  check_or_stop "Ctrl-U empties the line"
fi
kill -TERM "$(cat "$work/pid")"
os_shell_rows "OS command (<CR> return to DRUV): echo no file" "no file" \
  "System (<CR> to return)> Terminated" "druv ended with status 143" "terminal as before"
check_or_stop "kill -TERM at a prompt gives the terminal back"
if [ "$mode" != editor ]; then
  finish "$name"
  exit 0
fi

# Fifth run, with the editor only.
pasted() {
  tmux_ set-buffer -b druv-paste -- "$1"
  tmux_ paste-buffer -p -d -b druv-paste -t druv
}
width_is() { [ "$(tmux_ display-message -p -t druv '#{pane_width}')" = "$1" ]; }
resize_to() {
  tmux_ resize-window -t druv -x "$1" -y 25
  keep_trying width_is "$1" || { echo "FAILED: the window is not $1 wide" >&2; exit 1; }
}
clear_rows() {
  answer "printf '\033[H\033[J'"
  expect "System (<CR> to return)>"
  check_or_stop "$1"
}

press Enter
menu_rows "Enter Command:"
check_or_stop "main menu of the fifth run"
press Tab
press Enter
menu_rows "Enter Command:" "Enter Command:"
check_or_stop "Tab at a one-key prompt is no answer"
answer r
menu_rows "Enter Command:" "Enter Command: r" "" "OS command (<CR> return to DRUV):"
check_or_stop "OS command prompt of the fifth run"

long="touch ../pasted$(letters x 75)"
pasted "$long
"
menu_rows "Enter Command:" "Enter Command: r" "" \
  "OS command (<CR> return to DRUV): $(echo "$long" | cut -c1-46)" "$(echo "$long" | cut -c47-)" \
  "" "=> Line not run: longer than 80 characters" "System (<CR> to return)>"
check_or_stop "a pasted line of 90 characters is not run, not even cut"
if ls "$work"/pasted* >/dev/null 2>&1; then
  echo "FAILED: the long pasted line ran" >&2
  failures=$((failures + 1))
fi

# The lines of a paste go to DRUV's prompts, each run in turn; the child
# that the first starts reads what is typed after the paste, and no part
# of the paste, its end mark included.
pasted "head -n 1 >../two
echo after the paste
"
wait_for_last_line "System (<CR> to return)> head -n 1 >../two" || exit 1
answer "typed after"
wait_for_file "$work/two" "typed after" "a child started by a pasted line reads what is typed after it" ||
  exit 1
wait_for_last_line "System (<CR> to return)>" || exit 1
if screen | grep -qx "after the paste"; then
  echo "ok: the paste's second line ran at the next prompt"
else
  echo "FAILED: the paste's second line did not run:" >&2
  screen | sed 's/^/  |/' >&2
  failures=$((failures + 1))
fi
clear_rows "screen cleared after the pastes"

# "System (<CR> to return)> " is 25 columns: at 50 the line wraps.
type_text "cho $(letters y 40)"
press Home
resize_to 50
expect "System (<CR> to return)> cho $(letters y 21)" "$(letters y 19)"
check_or_stop "the line is drawn whole at the new width"
type_text e
expect "System (<CR> to return)> echo $(letters y 20)" "$(letters y 20)"
check_or_stop "the cursor is where the screen shows it"
press Enter
expect "System (<CR> to return)> echo $(letters y 20)" "$(letters y 20)" "$(letters y 40)" \
  "System (<CR> to return)>"
check_or_stop "what runs is what the screen showed"
resize_to 80
clear_rows "screen cleared after the resize"

# A lone Esc, once the line shows: the line is cleared when nothing has
# followed the Esc for a while, and the next key is typed only then.
type_text "echo foo"
wait_for_last_line "System (<CR> to return)> echo foo" || exit 1
press Escape
expect "System (<CR> to return)>"
check_or_stop "Esc clears the line, as in DOS"
answer "echo bar"
expect "System (<CR> to return)> echo bar" "bar" "System (<CR> to return)>"
check_or_stop "the line typed after Esc runs alone"

type_text "é"
expect "System (<CR> to return)> echo bar" "bar" "System (<CR> to return)> é"
check_or_stop "a UTF-8 character shows as itself"
press BSpace
answer "echo clean"
expect "System (<CR> to return)> echo bar" "bar" "System (<CR> to return)> echo clean" "clean" \
  "System (<CR> to return)>"
check_or_stop "Backspace deletes the whole character"

# What the scripted terminal of the unit tests cannot show: tmux itself.
cursor_at() { [ "$(tmux_ display-message -p -t druv '#{cursor_x},#{cursor_y}')" = "$1" ]; }
expect_cursor() {
  if keep_trying cursor_at "$1"; then
    echo "ok: $2"
    return 0
  fi
  echo "FAILED: $2; the cursor is at $(tmux_ display-message -p -t druv '#{cursor_x},#{cursor_y}'), not $1" >&2
  failures=$((failures + 1))
  return 1
}
clear_rows "screen cleared for tmux's own layout"

# A man, a joiner and a woman: tmux draws them in two columns, as the editor counts them.
type_text "echo $(printf '\360\237\221\250\342\200\215\360\237\221\251')x"
press Left
expect_cursor "32,0" "a joined emoji takes the two columns tmux gives it"
press End C-u

# A line that fills its row exactly: the cursor waits at the start of the
# next row, where the next character goes; widened, tmux lays it out again
# as one row (and may bring a row of its history back above it).
type_text "echo $(letters w 50)"
expect_cursor "0,1" "a line that fills its row leaves the cursor at the start of the next"
resize_to 100
type_text "Z"
one_widened_prompt() {
  [ "$(screen | grep -c '^System (<CR> to return)> echo w')" = 1 ] &&
    last_line_is "System (<CR> to return)> echo $(letters w 50)Z"
}
if keep_trying one_widened_prompt; then
  echo "ok: a full row widened leaves one prompt"
else
  echo "FAILED: a full row widened does not leave one prompt:" >&2
  screen | sed 's/^/  |/' >&2
  exit 1
fi
press C-u
resize_to 80
clear_rows "screen cleared after the widening"

# CR LF in a paste ends one line: the terminal hands CR over as it is.
tmux_ set-buffer -b druv-paste -- "$(printf 'echo one\r\necho two\r\n')"
tmux_ paste-buffer -p -r -d -b druv-paste -t druv
expect "System (<CR> to return)> echo one" "one" "System (<CR> to return)> echo two" "two" \
  "System (<CR> to return)>"
check_or_stop "a pasted CR LF ends one line, no empty line after it"

# Lines typed while a program runs, before the cursor's place is asked
# for, run in turn afterwards.
answer "sleep 1"
answer "echo TA-ONE"
answer "echo TA-TWO"
wait_for_last_line "System (<CR> to return)>" || exit 1
if screen | grep -qx "TA-TWO" && screen | grep -qx "TA-ONE"; then
  echo "ok: the lines typed ahead of the cursor's answer both ran"
else
  echo "FAILED: the lines typed ahead did not both run:" >&2
  screen | sed 's/^/  |/' >&2
  failures=$((failures + 1))
fi
clear_rows "screen cleared after the type-ahead"

# A program that leaves standard input non-blocking, then output held by
# Ctrl-S: the line typed meanwhile shows once output goes on, before it runs.
if command -v perl >/dev/null 2>&1; then
  answer "perl -MFcntl -e 'fcntl(STDIN, F_SETFL, fcntl(STDIN, F_GETFL, 0) | O_NONBLOCK)'"
  wait_for_last_line "System (<CR> to return)>" || exit 1
  press C-s
  read_before=$(bytes_read)
  type_text "echo ABC"
  keep_trying has_read $((read_before + 8)) || { echo "FAILED: druv did not read the line" >&2; exit 1; }
  press C-q
  if keep_trying last_line_is "System (<CR> to return)> echo ABC"; then
    echo "ok: a line typed while output was held shows before it runs"
  else
    echo "FAILED: the line typed while output was held does not show:" >&2
    screen | sed 's/^/  |/' >&2
    failures=$((failures + 1))
  fi
  press Enter
  wait_for_last_line "System (<CR> to return)>" || exit 1
  clear_rows "screen cleared after Ctrl-S"
fi

# A paste of a little more than the 1 MiB DRUV holds: the line that
# crosses its end is refused as a line too long, not run cut short.
{
  i=0
  while [ $i -lt 255 ]; do
    printf '#%4094s\r' ''
    i=$((i + 1))
  done
  printf '#%4074s\r' ''
  printf 'touch ../CUT-ABCDEFGHIJKLMNOPQRSTUVWXYZ\r'
} >"$work/big-paste"
tmux_ load-buffer -b druv-paste "$work/big-paste"
tmux_ paste-buffer -p -d -b druv-paste -t druv
answer "echo done >../paste-done"
wait_for_file "$work/paste-done" "done" "the line typed after a paste of 1 MiB runs after it" || exit 1
if ls "$work"/CUT* >/dev/null 2>&1; then
  echo "FAILED: the cut pasted line ran" >&2
  failures=$((failures + 1))
else
  echo "ok: the pasted line the room could not hold did not run"
fi
clear_rows "screen cleared after the large paste"

type_text "echo unfinished"
# The signal only once the line shows: one that comes first is taken first.
wait_for_last_line "System (<CR> to return)> echo unfinished" || exit 1
kill -USR1 "$(cat "$work/pid")"
expect "System (<CR> to return)> echo unfinished" "User defined signal 1" "druv ended with status 138" \
  "terminal as before"
check_or_stop "kill -USR1 mid-line gives the terminal back, the shell's word on a line of its own"

# Sixth run, in the C locale at a UTF-8 terminal: a byte past ASCII shows
# as '?', so the editor knows where it draws and stays in its rows.
press Enter
menu_rows "Enter Command:"
check_or_stop "main menu of the sixth run"
answer r
answer "printf '\033[H\033[Jabove\\n'"
expect "above" "System (<CR> to return)>"
check_or_stop "OS command prompt in the C locale"
e_acute=$(printf '\303\251')
type_text "echo $(letters x 30 | sed "s/x/$e_acute/g")"
press Left BSpace
expect "above" "System (<CR> to return)> echo $(letters '?' 50)" "$(letters '?' 9)"
check_or_stop "UTF-8 letters in the C locale show as '?', the rows above kept"
expect_cursor "8,2" "the cursor after Left and Backspace stands where the screen shows it"
press C-c
wait_for_last_line "terminal as before" || exit 1

finish "$name"
