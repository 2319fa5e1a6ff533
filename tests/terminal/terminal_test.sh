#!/bin/sh
# Runs druv under tmux on an 80 x 25 screen, types at it as a person would
# (one answer at a time, each after its prompt has shown) and compares the
# whole screen with what a person must see at each step.
#   terminal_test.sh DRUV STANDIN_DIR
set -u
druv=$1
standins=$2

. "$(dirname "$0")/tmux_screen.sh"

# The options of the compiler: a marked input entry, an output entry and a
# switch without arguments.
mkdir "$work/design"
cat >"$work/design/\$druvopt.txt" <<'OPTIONS'
#c compiler
-i -1 input file.
=The design to compile!
-o 1 output file.
-l 0 listing.
~
OPTIONS
echo "a small design" >"$work/design/d.pld"
printf '#r\nRuns one OS command a line.\n~\n' >"$work/design/\$druvhlp.txt"

# Garbage first, so that a screen that is not cleared shows it.
cat >"$work/run.sh" <<RUN
cd '$work/design' || exit 1
i=0
while [ \$i -lt 30 ]; do i=\$((i + 1)); echo "garbage line \$i garbage garbage"; done
XDG_STATE_HOME='$work/state' COMSPEC='$standins/druv-command' PATH='$standins/bin:/usr/bin:/bin' \
  '$druv'
echo "druv ended with status \$?"
sleep 600
RUN

start_session "$work/run.sh"

# The menu at the top left of a cleared screen, one line per CR LF, with
# the tool letters in column 14 and the system letters in column 58.
menu_rows "Enter Command:"
check_or_stop "main menu on a cleared screen"
row3=$(sed -n 3p "$work/actual")
for column in 14:C 58:R; do
  got=$(printf '%s' "$row3" | cut -c"${column%:*}")
  if [ "$got" != "${column#*:}" ]; then
    echo "FAILED: column ${column%:*} of the menu holds '$got', not '${column#*:}'" >&2
    failures=$((failures + 1))
  fi
done
for column in 14:O 58:E; do
  got=$(sed -n 4p "$work/actual" | cut -c"${column%:*}")
  [ "$got" = "${column#*:}" ] || { echo "FAILED: column ${column%:*} of row 4 holds '$got'" >&2; failures=$((failures + 1)); }
done

# The typed key shows once, by the terminal's echo.
answer x
menu_rows "Enter Command: x" "" "=> Unknown command [x]" "Hit return to continue ..."
check_or_stop "unknown key echoed once"

answer ""
menu_rows "Enter Command:"
check_or_stop "main menu again after return"

# A typed command line shows once, then what the command wrote.
answer r
menu_rows "Enter Command: r" "" "OS command (<CR> return to DRUV):"
check_or_stop "OS command prompt"

answer "echo typed once"
menu_rows "Enter Command: r" "" "OS command (<CR> return to DRUV): echo typed once" "typed once" \
  "System (<CR> to return)>"
check_or_stop "typed command line echoed once"

answer ""
menu_rows "Enter Command:"
check_or_stop "main menu at once after the OS shell"

answer c
menu_rows "Enter Command: c" "" "The design to compile" "" "Enter [arg 1]:"
check_or_stop "argument prompt of the marked input entry"

answer d.pld
expect "" "Input File: d.pld" "Compiler Output Destination: d.int" "" "" \
  "Type O <CR> to set options" "     X <CR> to cancel the command" \
  "     <CR> to execute the command" "" "Enter:"
check_or_stop "names of the tool run on a cleared screen"

answer o
expect "" "Available Options" "" "  [i]   1 input file" "  [o]   1 output file" \
  "  [l]   0 listing" "  <CR> to return to previous menu" "" "Enter:"
check_or_stop "option list on a cleared screen"

answer l
expect "" "Available Options" "" "  [i]   1 input file" "  [o]   1 output file" \
  "  [l]   0 listing" "  <CR> to return to previous menu" "" "Enter: l" "Enter:"
check_or_stop "option without arguments chosen"

answer ""
expect "" "Input File: d.pld" "Compiler Output Destination: d.int" "" "" \
  "Type O <CR> to set options" "     X <CR> to cancel the command" \
  "     <CR> to execute the command" "" "Enter:"
check_or_stop "names shown again after the option menu"

answer ""
expect "" "Compiling" "" "Command line [lgc -i d.pld  -o d.int -l  ]" \
  "lgc (stand-in) called with: [-i] [d.pld] [-o] [d.int] [-l]" "" \
  "Hit return to continue ..."
check_or_stop "tool banner on a cleared screen"

answer ""
menu_rows "Enter Command:"
check_or_stop "main menu after the tool run"

# Help on R stays on the screen until return is pressed.
answer h
menu_rows "Enter Command: h" "" "Help on what command:"
check_or_stop "help prompt"

answer r
menu_rows "Enter Command: h" "" "Help on what command: r" "" "Runs one OS command a line." "" \
  "Hit return to continue ..."
check_or_stop "help on R waits for return"

answer ""
menu_rows "Enter Command:"
check_or_stop "main menu after help on R"

answer e
menu_rows "Enter Command: e" "druv ended with status 0"
check_or_stop "E ends druv with status 0"

finish "terminal test"
