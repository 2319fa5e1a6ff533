#!/bin/sh
# Types the examples of the README and its pages in docs/, or of the man
# pages, in order, into one fresh shell (nothing of this environment but a scratch HOME, TMPDIR and
# the system's PATH), as a new user would, and checks each: every command
# ends with status 0, none says "not found" or that DRUV did not run a line,
# and a command shown after "$ " prints the lines shown below it (its status
# is its own: druv-check ends with 1 when it finds something).
#
# An example is the code block after a mark: in Markdown the line
# "<!-- example -->", in a man page ".\" example" before its .nf.  A mark
# that says ", not typed: WHY" (needs root, runs for hours, runs this suite)
# is not typed but checked: its shell syntax, the scripts and presets it
# names, -j on every build and test command.
#   examples_test.sh readme SOURCE_DIR VERSION
#     the README, then the pages of docs/ in the order of PAGES, in a fresh
#     copy of the source tree, all at its top; typed only when
#     DRUV_TYPE_README_EXAMPLES is 1 (./run-tests.sh's full run sets it),
#     since they build DRUV anew; else checked and skipped (status 77)
#   examples_test.sh man SOURCE_DIR BUILD_DIR CMAKE
#     druv.1, then druv-check.1, against the build installed into a scratch
#     root with prefix /usr (DESTDIR): the examples' /usr paths go there
set -u
mode=$1
source_dir=$(cd "$2" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/druv-examples.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The pages of docs/, in the order their examples are typed after the
# README's: the demo of the README and the build of building.md make what
# the later pages use.
PAGES='docs/building.md
docs/using.md
docs/open-flow.md
docs/gal.md
docs/install.md
docs/testing.md
docs/ARCHITECTURE.md'

# --- Finding the examples ------------------------------------------------
# Each example becomes three files in $work/examples: N.where (FILE:LINE of
# its mark), N.mark (empty, or the reason it is not typed) and N.text (its
# lines as a reader sees them).

mkdir "$work/examples" "$work/home" "$work/tmp"
installed_root=

# Markdown: an indented block (four blanks) or a fenced one after the mark.
markdown_examples() {
  awk -v name="$2" -v out="$work/examples" -v first="$3" '
    function close_example() {
      while (kept > 0 && lines[kept] == "") kept--
      for (i = 1; i <= kept; i++) print lines[i] > (out "/" n ".text")
      close(out "/" n ".text")
      state = ""
    }
    state == "" && /^<!-- example(, not typed: .*)? -->$/ {
      n = first + count++
      printf "%s:%d\n", name, NR > (out "/" n ".where")
      reason = $0
      sub(/^<!-- example(, not typed: )?/, "", reason)
      sub(/ ?-->$/, "", reason)
      printf "%s", reason > (out "/" n ".mark")
      state = "before"; kept = 0
      next
    }
    state == "before" && /^$/ { next }
    state == "before" && /^```/ { state = "fenced"; next }
    state == "before" && /^    / { state = "indented" }
    state == "before" { printf "%s:%d: the mark has no code block after it\n", name, NR; exit 1 }
    state == "fenced" && /^```/ { close_example(); next }
    state == "fenced" { lines[++kept] = $0; next }
    state == "indented" && (/^    / || /^$/) { lines[++kept] = substr($0, 5); next }
    state == "indented" { close_example() }
    END { if (state != "") close_example(); print count + 0 > (out "/count") }
  ' "$1"
}

# A man page: the lines between .nf and .fi after the mark, drawn by groff
# as man shows them, with the indent of the block taken away.
man_examples() {
  awk -v name="$2" -v out="$work/examples" -v first="$3" '
    state == "" && /^\.\\" example(, not typed: .*)?$/ {
      n = first + count++
      printf "%s:%d\n", name, NR > (out "/" n ".where")
      reason = $0
      sub(/^\.\\" example(, not typed: )?/, "", reason)
      printf "%s", reason > (out "/" n ".mark")
      state = "before"
      next
    }
    state == "before" && /^\.nf$/ {
      state = "in"
      print ".TH X 1\n.nf" > (out "/" n ".roff")
      next
    }
    state == "before" { printf "%s:%d: the mark is not followed by .nf\n", name, NR; exit 1 }
    state == "in" && /^\.fi$/ { state = ""; close(out "/" n ".roff"); next }
    state == "in" && /^\.R[SE]/ { next }
    state == "in" { print > (out "/" n ".roff") }
    END { print count + 0 > (out "/count") }
  ' "$1" || return 1
  n=$3
  while [ -f "$work/examples/$n.roff" ]; do
    # groff as man-db calls it: one long page, no bold or underline.
    groff -man -Tutf8 -rcR=1 -rLL=200n -P-cbu "$work/examples/$n.roff" 2>"$work/groff.err" |
      sed '1d;$d' | sed '/./,$!d' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' >"$work/examples/$n.drawn"
    [ -s "$work/groff.err" ] && fail "$(cat "$work/examples/$n.where"): groff: $(cat "$work/groff.err")"
    indent=$(awk '/[^ ]/ { match($0, /^ */); if (min == "" || RLENGTH < min) min = RLENGTH }
                  END { print min + 0 }' "$work/examples/$n.drawn")
    cut -c"$((indent + 1))-" "$work/examples/$n.drawn" >"$work/examples/$n.text"
    n=$((n + 1))
  done
}

# Examples from the files given, numbered on from 1.
collect() {
  reader=$1
  shift
  next_example=1
  for file in "$@"; do
    "$reader" "$file" "${file#"$source_dir"/}" "$next_example" || exit 1
    next_example=$((next_example + $(cat "$work/examples/count")))
  done
  examples=$((next_example - 1))
  [ "$examples" -gt 0 ] || { echo "FAIL: no examples in $*"; exit 1; }
}

# --- What an example holds -----------------------------------------------
# Its commands, one a line (a line that goes on joined to the next), into
# N.commands; for a block whose commands follow "$ ", the lines shown after
# each command into N.K.expected.
split_example() {
  awk -v base="$work/examples/$1" '
    BEGIN { prompted = 0 }
    /^\$ / { prompted = 1 }
    { text[NR] = $0 }
    END {
      k = 0
      for (i = 1; i <= NR; i++) {
        line = text[i]
        if (prompted && line !~ /^\$ /) {
          if (k > 0) print line > (base "." k ".expected")
          continue
        }
        if (prompted) line = substr(line, 3)
        # A line ended by "\", "&&", "||" or "|" goes on in the next.
        while (i < NR && line ~ /(\\|&&|\|)$/) {
          if (line ~ /\\$/) line = substr(line, 1, length(line) - 1) text[++i]
          else line = line " " text[++i]
        }
        k++
        print line > (base ".commands")
        if (prompted) printf "" > (base "." k ".expected")
      }
    }
  ' "$work/examples/$1.text"
}

# The presets of each kind, one name a line, asked once.
presets() {
  list=$work/presets.$(echo "$*" | tr -c 'a-z\n' -)
  [ -f "$list" ] ||
    (cd "$source_dir" && "$@" 2>/dev/null) | sed -n 's/^ *"\([^"]*\)".*/\1/p' >"$list"
  cat "$list"
}

# A file of the source tree or of the install named by the word $1 is
# there; words that the shell expands or a build makes are let be.
check_named() {
  case $1 in *'$'* | *'~'* | *'"'* | *"'"* | *'('* | *')'*) return ;; esac
  if [ -n "$installed_root" ] && [ "${1#"$installed_root"/}" != "$1" ]; then
    [ -e "$1" ] || fail "$where: names $1, which is not installed"
    return
  fi
  top=${1%%/*}
  case $top in '' | build* | "$1") return ;; esac
  [ -d "$source_dir/$top" ] || return 0
  [ -e "$source_dir/$1" ] || fail "$where: names $1, which the source tree lacks"
}

# Checks that need no typing, for every example.
check_example() {
  where=$(cat "$work/examples/$1.where")
  commands=$work/examples/$1.commands
  sh -n "$commands" 2>"$work/syntax.err" || fail "$where: not shell syntax: $(cat "$work/syntax.err")"
  while read -r line; do
    # Builds and test runs use the cores; a preset cannot say "all of them".
    case $line in
      *"cmake --build"* | *ctest*)
        case " $line " in
          *" -j "* | *" -j"[0-9]* | *" --parallel "*) ;;
          *) fail "$where: builds or tests on one core: $line" ;;
        esac ;;
    esac
    set -f
    for word in ${line%%" #"*}; do check_named "${word#./}"; done
    set +f
    # The presets named are there, of the kind the command takes.
    for kind in "ctest --preset:ctest" "cmake --build --preset:cmake --build" \
                "cmake --preset:cmake"; do
      pattern=${kind%%:*}
      case $line in
        *"$pattern "*)
          name=${line#*"$pattern "}
          name=${name%%[ &;|]*}
          # shellcheck disable=SC2086 # the lister's words
          presets ${kind#*:} --list-presets | grep -qx "$name" ||
            fail "$where: $pattern $name: no such preset" ;;
      esac
    done
    # The packages an apt command installs, for check_packages.
    case $line in
      *"apt-get install "* | *"apt install "*)
        set -f
        for word in ${line#*install }; do
          case $word in -* | ./* | */*) ;; *) echo "$where $word" >>"$work/packages" ;; esac
        done
        set +f ;;
    esac
  done <"$commands"
}

# Each package named is known to apt, where apt has lists (one call: each
# takes most of a second).
check_packages() {
  [ -f "$work/packages" ] && command -v apt-cache >/dev/null 2>&1 || return 0
  # shellcheck disable=SC2046 # the names, one word each
  apt-cache show --no-all-versions $(cut -d ' ' -f 2 "$work/packages" | sort -u) 2>/dev/null |
    sed -n 's/^Package: //p' >"$work/known"
  [ -s "$work/known" ] || return 0
  while read -r where name; do
    grep -qx "$name" "$work/known" || fail "$where: apt knows no package $name"
  done <"$work/packages"
}

# Every page of docs/ is on PAGES and linked from the README, and every
# relative link of the README and the pages leads to a file that is there,
# and to a heading of it where the link names one (its anchor as the
# Markdown viewers make it: lower case, blanks as "-", other marks gone).
check_pages() {
  for page in "$source_dir"/docs/*.md; do
    page=${page#"$source_dir"/}
    printf '%s\n' "$PAGES" | grep -qxF "$page" ||
      fail "$page is not on the list of pages whose examples are typed (PAGES)"
    grep -qF "]($page)" "$source_dir/README.md" || fail "README.md does not link $page"
  done
  for page in README.md $PAGES; do
    [ -f "$source_dir/$page" ] || { fail "$page is on PAGES but not there"; continue; }
    folder=$(dirname "$source_dir/$page")
    # Each link outside code spans, as "LINE TARGET".
    sed 's/`[^`]*`//g' "$source_dir/$page" | grep -on '\]([^)]*)' | sed 's/^\([0-9]*\):](\(.*\))$/\1 \2/' |
      while read -r line target; do
        case $target in *://* | mailto:*) continue ;; esac
        file=${target%%#*}
        anchor=${target#"$file"}
        anchor=${anchor#\#}
        if [ -z "$file" ]; then file=$source_dir/$page; else file=$folder/$file; fi
        if [ ! -e "$file" ]; then
          echo "$page:$line: the link $target leads to no file"
        elif [ -n "$anchor" ] && ! sed -n 's/^#\{1,6\} //p' "$file" | tr 'A-Z ' 'a-z-' |
          tr -cd 'a-z0-9_\n-' | grep -qxF "$anchor"; then
          echo "$page:$line: the link $target leads to no heading"
        fi
      done
  done >"$work/links.fail"
  if [ -s "$work/links.fail" ]; then
    sed 's/^/FAIL: /' "$work/links.fail"
    failures=$((failures + $(wc -l <"$work/links.fail")))
  fi
}

# --- Typing them ---------------------------------------------------------
# One script for the whole session: each command, then a check of its
# status; a command with lines to print has its output kept apart.
session_script() {
  script=$work/session.sh
  : >"$script"
  n=1
  while [ "$n" -le "$examples" ]; do
    if [ ! -s "$work/examples/$n.mark" ]; then
      where=$(cat "$work/examples/$n.where")
      echo "echo '--- example $n'" >>"$script"
      k=0
      while read -r line; do
        k=$((k + 1))
        quoted=$(printf '%s' "$where: $line" | sed "s/'/'\\\\''/g")
        if [ -f "$work/examples/$n.$k.expected" ]; then
          printf '%s\n' "{ $line
} >'$work/examples/$n.$k.out' 2>&1" >>"$script"
        else
          printf '%s\n' "$line" >>"$script"
          printf '%s\n' "status=\$?; [ \$status -eq 0 ] || { echo 'FAIL: status '\$status': $quoted'; exit 1; }" >>"$script"
        fi
      done <"$work/examples/$n.commands"
    fi
    n=$((n + 1))
  done
  echo "echo '--- end'" >>"$script"
}

# What a failed command says, though its status may hide it (a tool run in
# DRUV, the last command of a pipe).
FAILURE_TEXTS=': not found$
=> Command failed
=> Command not run
=> Line not run
No such file or directory'

# Runs the session in a fresh shell started in $1, with the PATH $2, and
# checks what it said.
type_examples() {
  session_script
  (cd "$1" && env -i HOME="$work/home" TMPDIR="$work/tmp" PATH="$2" LANG=C.UTF-8 \
    sh "$work/session.sh" </dev/null >"$work/session.log" 2>&1)
  status=$?
  grep '^FAIL: ' "$work/session.log" | while read -r line; do echo "$line"; done
  [ "$status" -eq 0 ] || { failures=$((failures + 1)); sed 's/^/  | /' "$work/session.log" | tail -n 40; }
  n=1
  while [ "$n" -le "$examples" ]; do
    where=$(cat "$work/examples/$n.where")
    # What the session printed between this example's line and the next's.
    said=$(awk -v n="$n" '/^--- / { on = ($0 == "--- example " n) } on' "$work/session.log")
    printf '%s\n' "$FAILURE_TEXTS" | while read -r text; do
      printf '%s\n' "$said" | grep -e "$text" | head -n 3 | sed "s|^|FAIL: $where: |"
    done >>"$work/said.fail"
    k=1
    while [ -f "$work/examples/$n.$k.expected" ]; do
      if [ -f "$work/examples/$n.$k.out" ] &&
         ! cmp -s "$work/examples/$n.$k.expected" "$work/examples/$n.$k.out"; then
        fail "$where: command $k printed other lines than shown:"
        diff "$work/examples/$n.$k.expected" "$work/examples/$n.$k.out" | sed 's/^/  /'
      fi
      k=$((k + 1))
    done
    n=$((n + 1))
  done
  if [ -s "$work/said.fail" ]; then
    cat "$work/said.fail"
    failures=$((failures + $(wc -l <"$work/said.fail")))
  fi
}

check_all() {
  n=1
  while [ "$n" -le "$examples" ]; do
    split_example "$n"
    check_example "$n"
    n=$((n + 1))
  done
  check_packages
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failures"
    exit 1
  fi
  echo "$1"
}

case $mode in
  readme)
    version=$3
    check_pages
    # shellcheck disable=SC2086 # the pages, one word each
    collect markdown_examples "$source_dir/README.md" $(printf '%s\n' "$PAGES" | sed "s#^#$source_dir/#")
    check_all
    # The package files they name are those of this version.
    for page in README.md $PAGES; do
      grep -o 'druv[a-z-]*_[0-9][0-9.]*_[a-z0-9]*\.deb' "$source_dir/$page" |
        grep -v "_${version}_" | while read -r name; do echo "FAIL: $page names $name"; done
    done >"$work/deb.fail"
    [ -s "$work/deb.fail" ] && { cat "$work/deb.fail"; failures=$((failures + 1)); }
    if [ "${DRUV_TYPE_README_EXAMPLES:-0}" != 1 ]; then
      [ "$failures" -eq 0 ] || finish ""
      echo "README examples skipped: typing them (and those of docs/) builds DRUV anew in a copy" \
        "of the source tree; ./run-tests.sh types them in its full run (DRUV_TYPE_README_EXAMPLES=1)"
      exit 77
    fi
    # A fresh copy of the source tree, without its build folders and what
    # the examples make there.
    mkdir "$work/source"
    for entry in "$source_dir"/* "$source_dir"/.[!.]*; do
      case ${entry##*/} in build* | my-design | .git | '.[!.]*') continue ;; esac
      cp -R "$entry" "$work/source/"
    done
    type_examples "$work/source" "/usr/local/bin:/usr/bin:/bin"
    finish "the examples of the README and docs/ work, typed in order"
    ;;
  man)
    build_dir=$3
    cmake=$4
    if ! command -v groff >/dev/null 2>&1; then
      echo "man page examples skipped: groff is not installed (apt-get install groff-base)"
      exit 77
    fi
    collect man_examples "$source_dir/man/druv.1" "$source_dir/man/druv-check.1"
    root=$work/root
    installed_root=$root
    if ! DESTDIR=$root "$cmake" --install "$build_dir" --prefix /usr >"$work/install.log" 2>&1; then
      cat "$work/install.log"
      echo "FAIL: cmake --install"
      exit 1
    fi
    # The examples' installed paths are in the scratch root.
    for text in "$work"/examples/*.text; do
      sed "s#/usr/#$root/usr/#g" "$text" >"$text.new" && mv "$text.new" "$text"
    done
    check_all
    type_examples "$work/home" "$root/usr/bin:/usr/local/bin:/usr/bin:/bin"
    finish "the man pages' examples work, typed in order"
    ;;
  *)
    echo "usage: examples_test.sh readme SOURCE_DIR VERSION | man SOURCE_DIR BUILD_DIR CMAKE" >&2
    exit 2
    ;;
esac
