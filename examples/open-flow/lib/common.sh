# What every wrapper needs: its messages, the check for a missing tool,
# names taken as they are, inputs within bounds, outputs that never
# replace an input and are written whole, a scratch folder that goes
# however the script ends, and a time limit for a run that might never
# end.  The wrapper sets $tool to its own name, $usage to its usage line,
# $help to what its options do and $here to its own folder, then sources
# this file.  The variables these shared functions keep for themselves
# begin with an underscore, apart from the wrappers' own.

# This folder, with the shared shell and awk programs.
lib=$here/../lib

nl='
'

# A line of a message is shown up to this many bytes; of a longer one (a
# line of a file quoted) its start and its last SHOWN_END bytes.
MOST_SHOWN=300 SHOWN_END=80

# Messages go out through printf, never echo, which in dash reads the
# backslashes of a name; and through shown, which bounds each line and
# shows its control bytes (^[, ^M) instead of sending them, as what a
# message quotes may come from any file.
shown() {
  LC_ALL=C awk -v most=$MOST_SHOWN -v end=$SHOWN_END '
    BEGIN {
      for (c = 1; c < 32; c++) if (c != 9 && c != 10) caret[sprintf("%c", c)] = "^" sprintf("%c", c + 64)
      caret[sprintf("%c", 127)] = "^?"
    }
    {
      line = $0
      if (line ~ /[\001-\010\013-\037\177]/) for (c in caret) if (index(line, c)) gsub(c, caret[c], line)
      if (length(line) > most) {
        start = substr(line, 1, most - end - 3); last = substr(line, length(line) - end + 1)
        # No part of a character of several bytes.
        sub(/[\300-\377][\200-\277]*$/, "", start)
        sub(/^[\200-\277]+/, "", last)
        line = start "..." last
      }
      print line
    }'
}
say() {
  _said="$tool: $*"
  # A message of printable ASCII within the bound, as most are, is shown
  # as it is, without starting awk.
  case $_said in
    *[![:print:]"$nl"]*) ;;
    *)
      if [ ${#_said} -le $MOST_SHOWN ]; then
        printf '%s\n' "$_said" >&2
        return
      fi
      ;;
  esac
  printf '%s\n' "$_said" | shown >&2
}
usage_error() { printf '%s\n' "$usage" >&2; exit 2; }

# die MESSAGE: says it and ends the script with status 1; first it runs
# $on_failure, which a wrapper may set to keep what a failure leaves (a
# tool's log), so that MESSAGE is the last line said.
on_failure=''
die() {
  _failure=$on_failure on_failure=''
  [ -z "$_failure" ] || eval "$_failure"
  say "$@"
  exit 1
}

# The usage and what each option does, on standard output: for -h, and
# for --help as the first argument.
show_help() {
  printf '%s\n%s\n' "$usage" "$help"
  exit 0
}
help_asked() {
  [ "${1:-}" != --help ] || show_help
}

need() {
  command -v "$1" >/dev/null 2>&1 ||
    die "$1 is not installed; install it with: apt-get install --no-install-recommends $2"
}

# operands VARIABLE...: each file name, taken as it is, made safe as an
# operand of the tools: one that begins with - or + would read as an
# option, one that begins with ~ or << as yosys's home folder or text to
# follow, NAME=VALUE as an assignment of awk's.  Such a name gets ./
# before it.
operands() {
  for _variable; do
    eval "_name=\$$_variable"
    case $_name in
      [-+~\<]* | [A-Za-z_]*=*) eval "$_variable=./\$_name" ;;
    esac
  done
}

# NAME as an operand (see operands), for a name of a list, which ends in
# no line break.
operand() {
  _name=$1
  operands _name
  printf '%s\n' "$_name"
}

# yosys_file NAME: NAME as an operand of yosys, into $yosys_file: yosys
# reads * ? [ and \ in a file's name as a pattern of names (a[1].v as
# a1.v), so they are escaped.
yosys_file() {
  yosys_file=$1
  operands yosys_file
  case $yosys_file in
    *[][*?\\]*)
      yosys_file=$(printf '%sx' "$yosys_file" | sed 's/[][*?\\]/\\&/g')
      yosys_file=${yosys_file%x} ;;
  esac
}

# beside NAME SUFFIX: NAME with its extension, if any, replaced by SUFFIX
# (.bin, _pins.pcf).
beside() {
  case ${1##*/} in
    *.*) printf '%s\n' "${1%.*}$2" ;;
    *) printf '%s\n' "$1$2" ;;
  esac
}

# NAME with its extension, if any, replaced by EXT.
with_extension() { beside "$1" ".$2"; }

# "N THINGS" (or "1 THING"), or nothing for none.
counted() {
  case $1 in
    0) ;;
    1) echo "1 $2" ;;
    *) echo "$1 $3" ;;
  esac
}

# Whole seconds for a time limit: a number from 1 on.
check_seconds() {
  case $1 in
    '' | *[!0-9]* | 0 | 0*) die "the time limit must be a whole number of seconds from 1 on: $1" ;;
  esac
}

# The scratch folder $work, the file an output is being written to
# beside it ($partial) and the processes a run leaves in the background
# ($running) go when the script ends, is interrupted, terminated or hung
# up; a signal then ends it as it would have without the trap, so the
# caller sees which.  What runs in the background ends before the
# scratch folder goes, so nothing writes into it after.
work='' partial='' running='' flowdata=''
cleanup() {
  # A signal that came as run_limited started its command, before it
  # noted the command's process: it is the last one started, if any was.
  if [ "$running" = starting ]; then
    running=''
    [ "${!:-}" = "$_before" ] || running=$!
  fi
  if [ -n "$running" ]; then
    kill $running 2>/dev/null
    wait $running 2>/dev/null
  fi
  [ -z "$partial" ] || rm -f "$partial"
  [ -z "$work" ] || rm -rf "$work"
}
trap cleanup EXIT
for signal in INT TERM HUP; do
  trap "cleanup; trap - EXIT $signal; kill -$signal \$\$" $signal
done
# The scratch folder, also the tools' home folder: yosys writes its
# history of commands there (~/.yosys_history), so a run touches nothing
# outside the working folder but its outputs.
make_work() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/$tool.XXXXXX") || die "cannot make a scratch folder"
  # Its files are named inside the tools' scripts.
  case $work in
    *[!A-Za-z0-9._/+-]*) die "the scratch folder $work has a name that is not plain; set TMPDIR to a plain one" ;;
  esac
  HOME=$work
  export HOME
}

# run_limited SECONDS COMMAND...: runs COMMAND, stopping it, and all it
# started, after SECONDS.  Its status is COMMAND's; after a stop
# $timed_out is set.  coreutils' timeout does the stopping: it starts
# COMMAND in a process group of its own, which it ends whole, TERM first
# and KILL 5 s later.  It runs in the background so that the traps above
# act at once on a signal, ending it and, through it, COMMAND.
run_limited() {
  _limit=$1 timed_out=''
  shift
  _started=$(date +%s)
  _before=${!:-} running=starting
  timeout -k 5 "$_limit" "$@" </dev/null &
  running=$!
  # The shell's own note of a job ended by a signal is not for the user.
  { wait $running; } 2>/dev/null
  _status=$?
  running=''
  # 124: stopped by TERM; 137: by the KILL that followed, or by another.
  case $_status in
    124) timed_out=1 ;;
    137) [ $(($(date +%s) - _started)) -lt "$_limit" ] || timed_out=1 ;;
  esac
  return $_status
}

# Seconds a step's run may take past its limit, to say why it stopped.
STEP_GRACE=3

# The option that sets a step's time limit, for the message of a stop.
limit_option=t

# limit_step SECONDS ARGUMENT...: the time limit covers the whole step.
# The wrapper runs again, with its ARGUMENTs, under run_limited, which
# stops it with every tool it started; the run inside gets the deadline
# (the time in seconds since 1970 when the limit runs out) as its first
# argument, --druv-step-deadline=TIME, which common.sh takes off before
# the wrapper reads its options.  The steps inside that keep limits of
# their own stop at the deadline and say what ran out of time; the watch
# outside stops anything else soon after.  Nothing in the environment
# turns the watch off.
step_deadline=''
case ${1:-} in
  --druv-step-deadline=*)
    step_deadline=${1#*=}
    shift
    case $step_deadline in '' | *[!0-9]*) step_deadline=0 ;; esac ;;
esac
limit_step() {
  _seconds=$1
  shift
  [ -z "$step_deadline" ] || return 0
  run_limited $((_seconds + STEP_GRACE)) /bin/sh "$0" --druv-step-deadline=$(($(date +%s) + _seconds)) "$@"
  _step_status=$?
  [ -z "$timed_out" ] || die "stopped at its time limit of $_seconds s (-$limit_option SECONDS gives it more)"
  exit $_step_status
}

# The seconds left before the step's deadline, at least 1.
seconds_left() {
  _left=$((${step_deadline:-0} - $(date +%s)))
  [ "$_left" -ge 1 ] || _left=1
  echo "$_left"
}

# A file the flow reads is at most this many bytes.
MOST_INPUT_BYTES=$((64 * 1024 * 1024))

# input_file FILE WHAT: ends the script unless FILE is a file it can read
# (the WHAT, as a message names it), within MOST_INPUT_BYTES.
input_file() {
  [ -f "$1" ] && [ -r "$1" ] || die "cannot read the $2 $1"
  _bytes=$(wc -c <"$1") || die "cannot read the $2 $1"
  [ "$_bytes" -le $MOST_INPUT_BYTES ] ||
    die "the $2 $1 is more than the $((MOST_INPUT_BYTES / 1024 / 1024)) MB the flow reads ($_bytes bytes)"
}

# output_file OUT [INPUT WHAT]...: ends the script unless OUT can take an
# output: a file or no file yet (not a folder, a FIFO, a device), and no
# INPUT of the run, which WHAT names ("the design (-i)").
output_file() {
  _out=$1
  shift
  if [ -d "$_out" ]; then
    die "the output $_out is a folder; name a file"
  elif [ -e "$_out" ] && [ ! -f "$_out" ]; then
    die "the output $_out is not a file (a FIFO or a device, say); name a file"
  fi
  while [ $# -ge 2 ]; do
    if [ -n "$1" ] && [ -e "$_out" ] && [ "$_out" -ef "$1" ]; then
      die "the output $_out is $2 of this run; name another"
    fi
    shift 2
  done
}

# The mode of a new file, as the user's umask gives it, into $new_mode
# (found once).
new_mode=''
new_file_mode() { [ -n "$new_mode" ] || new_mode=$(printf '%o' $((0666 & ~0$(umask)))); }

# keep FILE OUT: FILE, made in $work, becomes OUT.  It is written beside
# OUT under a name of its own and renamed over OUT, so that OUT is whole
# or, when the disk is full, the old one stays.  A symbolic link OUT has
# its target written; the new file has the mode of the one it replaces,
# or of a new file.
keep() {
  _dest=$2
  if [ -L "$_dest" ]; then
    _dest=$(readlink -f -- "$2" && printf x) || die "could not write $2: it is a link that leads nowhere"
    _dest=${_dest%"$nl"x}
  fi
  case $_dest in
    */*) _folder=${_dest%/*}/ ;;
    *) _folder='' ;;
  esac
  partial=$(mktemp "${_folder}.$tool.XXXXXX" 2>/dev/null) || die "could not write $2: cannot make a file in its folder"
  : >"$work/keep.err"
  cat -- "$1" >"$partial" 2>"$work/keep.err" &&
    if [ -f "$_dest" ]; then
      chmod --reference="$_dest" -- "$partial"
    else
      new_file_mode && chmod "$new_mode" -- "$partial"
    fi 2>"$work/keep.err" &&
    mv -f -T -- "$partial" "$_dest" 2>"$work/keep.err" || {
    rm -f -- "$partial"
    partial=''
    _reason=$(sed -n '$s/^[^:]*: //p' "$work/keep.err")
    die "could not write $2: ${_reason:-the disk is full, or the file too big}"
  }
  partial=''
}

# The open flow's program NAME into $_program: OVERRIDE (the value of an
# environment variable) when set; else where the installed open flow
# records it (lib/NAME_path, written at install, relative to this folder
# or absolute); else BUILT in the build of a checkout (DRUV_BUILD_DIR, or
# build/ at the top of the tree); else on PATH; else "".
built_program() {
  _program=$2
  if [ -z "$_program" ] && [ -f "$lib/$1_path" ]; then
    IFS= read -r _program <"$lib/$1_path"
    case $_program in /*) ;; *) _program=$lib/$_program ;; esac
  fi
  if [ -z "$_program" ]; then
    _program=${DRUV_BUILD_DIR:-$lib/../../../build}/$3
    [ -x "$_program" ] || _program=$(command -v "$1" 2>/dev/null) || _program=''
  fi
  [ -n "$_program" ] && [ -x "$_program" ] || _program=''
}

# The GAL fitter, galfit, into $galfit: DRUV_GALFIT when set, else as
# built_program finds it.
find_galfit() {
  built_program galfit "${DRUV_GALFIT:-}" fitter/galfit
  galfit=$_program
  [ -n "$galfit" ] ||
    die "galfit, the GAL fitter, is not built or installed: build DRUV (cmake --build build) or install druv-examples"
}

# run_galfit ARGUMENT...: galfit, its messages shown as the wrapper's
# are (they may quote a fuse map); its status is galfit's, or 1 after a
# line that says in words that galfit stopped on a signal, a fault of its
# own.  The shell that waits for galfit has its standard error closed
# off, so that its own report of the signal ("Segmentation fault") goes
# nowhere: galfit writes its messages through the shell it replaces.
run_galfit() {
  (
    exec 3>"$work/galfit.err" 2>/dev/null
    sh -c 'exec "$@" 2>&3 3>&-' galfit "$galfit" "$@"
    exit $?
  )
  _status=$?
  head -n 20 "$work/galfit.err" | shown >&2
  [ "$_status" -le 128 ] || { galfit_stopped "$_status"; return 1; }
  return $_status
}

# The line for a galfit that ended with STATUS, 128 and a signal.
galfit_stopped() {
  case $(kill -l "$(($1 - 128))" 2>/dev/null) in
    SEGV) _how="a segmentation fault" ;;
    ABRT) _how="an abort" ;;
    BUS) _how="a bus error" ;;
    FPE) _how="an arithmetic fault" ;;
    ILL) _how="an illegal instruction" ;;
    KILL) _how="being killed" ;;
    *) _how="signal $(($1 - 128))" ;;
  esac
  say "galfit, the GAL fitter, stopped on $_how (status $1), a fault of its own and not of the input; please report it, with the input"
}

# flowdata, which answers what the steps ask of yosys's netlists and of
# nextpnr's results from their JSON, into $flowdata: DRUV_FLOWDATA when
# set, else as built_program finds it.
find_flowdata() {
  [ -z "${flowdata:-}" ] || return 0
  built_program flowdata "${DRUV_FLOWDATA:-}" flowdata/flowdata
  flowdata=$_program
  [ -n "$flowdata" ] ||
    die "flowdata, the open flow's reader of yosys's and nextpnr's JSON, is not built or installed: build DRUV (cmake --build build) or install druv-examples"
}

# Whether FILE is a JEDEC fuse map: it holds the STX that opens one, or a
# QF field (the fuse count, which some writers give without the STX).
is_fuse_map() {
  LC_ALL=C grep -q -a -e "$(printf '\002')" -e '^QF[0-9]' -e '\*QF[0-9]' "$1" 2>/dev/null
}

# The most pins of a GAL, and so of port bits a fuse map's notes can name.
MOST_GAL_PINS=24

# fuse_map_notes MAP: ends the script where the PORT notes of MAP, jm's
# notes of the design's ports, give it more bits than a GAL has pins:
# a model of so many ports would keep the tools busy for minutes.
fuse_map_notes() {
  _bits=$(tr -d '\r' <"$1" | LC_ALL=C awk '
    /^N PORT (input|output|inout) \[-?[0-9]+:-?[0-9]+\] / {
      range = $4; gsub(/[][]/, "", range); split(range, end, ":")
      bits += (end[1] > end[2] ? end[1] - end[2] : end[2] - end[1]) + 1
      next
    }
    /^N PORT / { bits++ }
    END { print bits + 0 }')
  [ "$_bits" -le $MOST_GAL_PINS ] ||
    die "$1: its notes give the design $_bits port bits, more than a GAL has pins ($MOST_GAL_PINS); they are no notes of jm's"
}
