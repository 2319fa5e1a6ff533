# What every wrapper needs: its messages, the check for a missing tool or
# an unsafe name, a scratch folder that goes however the script ends, and
# a time limit for a run that might never end.  The wrapper sets $tool to
# its own name, $usage to its usage line and $here to its own folder, then
# sources this file.  The variables these shared functions keep for
# themselves begin with an underscore, apart from the wrappers' own.

# This folder, with the shared shell and awk programs.
lib=$here/../lib

die() { echo "$tool: $*" >&2; exit 1; }
say() { echo "$tool: $*" >&2; }
usage_error() { echo "$usage" >&2; exit 2; }

need() {
  command -v "$1" >/dev/null 2>&1 ||
    die "$1 is not installed; install it with: apt-get install --no-install-recommends $2"
}

# A name that goes inside a tool's own script, where ';' or a quote would
# start another command: only plain file names are taken.
plain_names() {
  for _name; do
    case $_name in
      '' | -* | *[!A-Za-z0-9._/+-]*) die "use a plain file name (letters, digits, . _ - + /): $_name" ;;
    esac
  done
}

# NAME as an operand: a name that begins with - would read as an option.
operand() {
  case $1 in
    -*) echo "./$1" ;;
    *) echo "$1" ;;
  esac
}

# NAME with its extension, if any, replaced by EXT.
with_extension() {
  case ${1##*/} in
    *.*) echo "${1%.*}.$2" ;;
    *) echo "$1.$2" ;;
  esac
}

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

# The scratch folder $work, and the processes a run leaves in the
# background ($running), go when the script ends, is interrupted,
# terminated or hung up; a signal then ends it as it would have without
# the trap, so the caller sees which.
work='' running='' flowdata=''
cleanup() {
  [ -z "$running" ] || kill $running 2>/dev/null
  [ -z "$work" ] || rm -rf "$work"
}
trap cleanup EXIT
for signal in INT TERM HUP; do
  trap "cleanup; trap - EXIT $signal; kill -$signal \$\$" $signal
done
make_work() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/$tool.XXXXXX") || die "cannot make a scratch folder"
  # Its files are named inside the tools' scripts.
  case $work in
    *[!A-Za-z0-9._/+-]*) die "the scratch folder $work has a name that is not plain; set TMPDIR to a plain one" ;;
  esac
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
