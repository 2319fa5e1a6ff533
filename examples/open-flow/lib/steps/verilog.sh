# Reading a Verilog design with yosys, for lgc, testv and sim, which
# source this file after common.sh and make $work first.
#
# A design is its top file and the other .v and .sv files of the top
# file's folder that define modules it instantiates and does not define
# itself (testbenches, *_tb.v and *_tb.sv, never), after those that define
# the SystemVerilog packages its files name (pkg::WIDTH).  A module whose name
# begins SB_ that no file defines is a cell of the iCE40: yosys then reads
# the iCE40's cell library, and the cell stays in the netlist as it is,
# its parameters with it.  yosys reads every file as SystemVerilog, with
# the defines of -d and the top module's parameters of -p.  The names of
# the files never go inside yosys's script: they are its arguments.

nl='
'
defines='' parameters='' top='' library=''

# The iCE40's cells, as yosys ships their declarations.
ICE40_CELLS='read_verilog -lib -specify +/ice40/cells_sim.v'

# At most this many errors of a source are told.
MOST_ERRORS=10

# -d NAME or NAME=VALUE.  Every character stays inside one word of
# yosys's command line, so only plain ones are taken.
add_define() {
  case ${1%%=*} in
    '' | [!A-Za-z_]* | *[!A-Za-z0-9_]*) die "a define is NAME or NAME=VALUE, NAME a Verilog identifier: $1" ;;
  esac
  case $1 in
    *=*[!A-Za-z0-9_.\'+-]*) die "the value of a define is letters, digits and . _ ' + - only: $1" ;;
  esac
  defines="$defines -D$1"
}

# A Verilog number: 8, -3, 4'b1010, 8'hff, 'd12.
is_number() {
  _number=${1#-}
  case $_number in
    *\'*)
      _size=${_number%%\'*} _digits=${_number#*\'}
      case $_size in *[!0-9]*) return 1 ;; esac
      case $_digits in [sS]*) _digits=${_digits#?} ;; esac
      case $_digits in [bBoOdDhH]?*) _digits=${_digits#?} ;; *) return 1 ;; esac
      case $_digits in *[!0-9a-fA-FxXzZ_]*) return 1 ;; esac ;;
    '' | _* | *[!0-9_]*) return 1 ;;
  esac
}

# -p NAME=VALUE, a parameter of the top module.
add_parameter() {
  case $1 in *=*) ;; *) die "a parameter is set as NAME=VALUE: $1" ;; esac
  case ${1%%=*} in
    '' | [!A-Za-z_]* | *[!A-Za-z0-9_]*) die "a parameter's name is a Verilog identifier: $1" ;;
  esac
  is_number "${1#*=}" || die "a parameter's value is a number, such as 8, -3 or 4'b1010: $1"
  parameters="$parameters -chparam ${1%%=*} ${1#*=}"
}

# -t NAME, the top module.
set_top() {
  case $1 in
    '' | [!A-Za-z_]* | *[!A-Za-z0-9_\$]*) die "the top module is named by a Verilog identifier: $1" ;;
  esac
  top=$1
}

# yosys on the design: LOG gets its whole log, SCRIPT runs after the
# hierarchy is set up (top module, parameters), which keeps of the
# iCE40's cells only those the design uses.  Its status is yosys's.
design_yosys() {
  _log=$1 _script=$2
  design_order
  set --
  while IFS= read -r _file; do
    yosys_file "$_file"
    set -- "$@" "$yosys_file"
  done <"$work/design-order"
  if [ -n "$top" ]; then _hierarchy="hierarchy -check -top $top$parameters"; else _hierarchy="hierarchy -check -auto-top"; fi
  yosys -q -l "$_log" -f "verilog -sv$defines" -p "${library:+$library; }$_hierarchy -purge_lib${_script:+; $_script}" "$@" \
    >/dev/null 2>&1
}

# The files of the design in the order yosys and Icarus Verilog read
# them, into $work/design-order: the packages, then the top file and the
# others.
design_order() {
  cat "$work/design-packages" "$work/design-files" >"$work/design-order" 2>/dev/null ||
    cp "$work/design-files" "$work/design-order"
}

# design_packages FILE: the files beside that define the packages FILE
# names, added to $work/design-packages (see find_design).
design_packages() {
  awk -f "$lib/text/module_names.awk" "$(operand "$1")" | sed -n 's/^::uses //p' >"$work/uses"
  while IFS= read -r _package; do
    _file=$(awk -v package="$_package" '$1 == "::package" && $2 == package { sub(/^[^ ]* [^ ]* /, ""); print; exit }' \
      "$work/modules")
    [ -n "$_file" ] && [ "$_file" != "$1" ] || continue
    ! grep -qxF -e "$_file" "$work/design-packages" || continue
    printf '%s\n' "$_file" >>"$work/design-packages"
    say "reading $_file too, for the package $_package"
  done <"$work/uses"
}

# not_design_file OUT...: ends the script where an OUT is a file of the
# design, which it would replace.
not_design_file() {
  design_order
  for _out; do
    [ -n "$_out" ] && [ -e "$_out" ] || continue
    while IFS= read -r _file; do
      [ ! "$_out" -ef "$_file" ] || die "the output $_out is $_file, a file of the design; name another"
    done <"$work/design-order"
  done
}

# find_design SOURCE [VERDICT]: the files of the design whose top file is
# SOURCE, into $work/design-files, SOURCE first, and the files of the
# packages they use into $work/design-packages; says which others it
# reads.  Sets $top when -t did not.  Dies with yosys's complaint and
# VERDICT (as design_failed) when the design does not hold together.
find_design() {
  _source=$1 _verdict=$2
  case $_source in
    *"$nl"*) die "the name of $_source holds a line break, which no list of the design's files can hold" ;;
    */*) _folder=${_source%/*}/ ;;
    *) _folder='' ;;
  esac
  : >"$work/modules"
  # The files beside that are more than the flow reads are not searched.
  _too_big=$(find "${_folder:-.}" -maxdepth 1 \( -name '*.v' -o -name '*.sv' \) -size +${MOST_INPUT_BYTES}c 2>/dev/null)
  [ -n "$_folder" ] || _too_big=$(printf '%s\n' "$_too_big" | sed 's|^\./||')
  for _file in "$_folder"*.v "$_folder"*.sv; do
    [ -f "$_file" ] || continue
    case $_file in *_tb.v | *_tb.sv | *"$nl"*) continue ;; esac
    case $nl$_too_big$nl in *"$nl$_file$nl"*) continue ;; esac
    [ "${_file##*/}" != "${_source##*/}" ] || continue
    awk -f "$lib/text/module_names.awk" "$(operand "$_file")" | while IFS= read -r _module; do
      case $_module in ::uses\ *) continue ;; esac
      printf '%s %s\n' "$_module" "$_file"
    done >>"$work/modules"
  done
  printf '%s\n' "$_source" >"$work/design-files"
  : >"$work/design-packages"
  design_packages "$_source"
  _probe=$work/find.log _parameters_set=''
  while :; do
    if design_yosys "$_probe" ""; then
      # yosys takes a name of a package it has not read for a wire.
      _package=$(sed -n "s/^.*: Warning: Identifier \`\\\\\{0,1\}\([A-Za-z_][A-Za-z0-9_\$]*\)::.*' is implicitly declared\.\$/\1/p" "$_probe" | head -n 1)
      [ -z "$_package" ] ||
        die "the package $_package, used by $_source, is defined in no .v or .sv file beside it"
      if [ -z "$top" ]; then
        top=$(sed -n 's/^Top module:  \\//p' "$_probe" | tail -n 1)
        [ -n "$top" ] || die "yosys found no top module in $_source"
        # The name goes inside yosys's script from now on.
        case $top in
          [!A-Za-z_]* | *[!A-Za-z0-9_\$]*)
            die "the top module of $_source is named \\$top, which cannot go safely into yosys's script; give it a plain name" ;;
        esac
      fi
      [ -n "$parameters" ] && [ -z "$_parameters_set" ] || return 0
      _parameters_set=1
      continue
    fi
    _missing=$(sed -n "s/^ERROR: Module \`\\\\\{0,1\}\(.*\)' referenced in module .* is not part of the design\.\$/\1/p" "$_probe")
    [ -n "$_missing" ] || design_failed "$_probe" "$_source" "$_verdict"
    _file=$(awk -v module="$_missing" '$1 == module { sub(/^[^ ]* /, ""); print }' "$work/modules")
    case $_file in
      '')
        case $_missing in SB_*) [ -z "$library" ] && { library=$ICE40_CELLS; continue; } ;; esac
        [ -z "$_too_big" ] || printf '%s\n' "$_too_big" | while IFS= read -r _file; do
          say "$_file is more than the $((MOST_INPUT_BYTES / 1024 / 1024)) MB the flow reads: it is not searched for modules"
        done
        design_failed "$_probe" "$_source" "$_verdict" ;;
      *"$nl"*) die "the module $_missing is defined in more than one file beside $_source: $(printf "%s\n" "$_file" | sed -n 'H;${x;s/^\n//;s/\n/, /g;p;}')" ;;
    esac
    ! grep -qxF -e "$_file" "$work/design-files" || design_failed "$_probe" "$_source" "$_verdict"
    if ! grep -qxF -e "$_file" "$work/design-packages"; then
      printf '%s\n' "$_file" >>"$work/design-files"
      design_packages "$_file"
    fi
    say "reading $_file too, for the module $_missing"
  done
}

# The other files of the design, for a message: " (with a.v, b.v)".
design_others() {
  _others=''
  if [ -f "$work/design-packages" ]; then
    while IFS= read -r _file; do _others="${_others:+$_others, }$_file"; done <"$work/design-packages"
  fi
  {
    IFS= read -r _file
    while IFS= read -r _file; do _others="${_others:+$_others, }$_file"; done
  } <"$work/design-files"
  [ -z "$_others" ] || printf ' (with %s)' "$_others"
}

# The errors in a yosys LOG, said in the design's terms, then the verdict
# on SOURCE (VERDICT, or that its synthesis failed); ends the script.
# yosys stops at a source's first syntax error; Icarus Verilog, where it
# is installed, finds those after it in the same file, up to ten in all.
design_failed() {
  _failed=$2 _verdict=$3
  source=$2 top=$top awk -f "$lib/messages/yosys_names.awk" -f "$lib/messages/yosys_error.awk" "$1" >"$work/first-error"
  _at=$(sed -n 's/^at //p' "$work/first-error")
  # yosys stops at a package import with a bare syntax error.
  if [ -n "$_at" ] && sed -n "${_at##* }p" -- "${_at% *}" 2>/dev/null | grep -q '\(^\|[^A-Za-z0-9_$]\)import[[:space:]]'; then
    say "${_at% *}:${_at##* }: yosys reads no package import (import pkg::*): name what the design takes from a package as pkg::NAME"
    die "${_verdict:-synthesis of $_failed failed}"
  fi
  sed '/^at /d' "$work/first-error" | while IFS= read -r _line; do say "$_line"; done
  if [ -n "$_at" ] && command -v iverilog >/dev/null 2>&1; then
    design_order
    set --
    while IFS= read -r _file; do set -- "$@" "$(operand "$_file")"; done <"$work/design-order"
    iverilog -g2012 -t null $defines -o /dev/null "$@" >"$work/more-errors" 2>&1
    file=${_at% *} awk -v after="${_at##* }" -v more=$((MOST_ERRORS - 1)) -f "$lib/messages/more_errors.awk" \
      "$work/more-errors" | while IFS= read -r _line; do say "$_line"; done
  fi
  die "${_verdict:-synthesis of $_failed failed}"
}

# yosys's warnings in LOG, each once, as lines of the tool's own (see
# warnings.awk), then what the flip-flops with an asynchronous load that
# the synthesis found ($work/loads.json) mean.
design_warnings() {
  find_flowdata
  {
    awk -f "$lib/messages/yosys_names.awk" -f "$lib/messages/warnings.awk" "$1"
    [ ! -s "$work/loads.json" ] || "$flowdata" loads "$work/loads.json"
  } | while IFS= read -r _line; do say "$_line"; done
}

# The synthesis lgc makes, after the hierarchy: flat, tristate drivers of
# the top module's outputs kept as tristate buffers and any other made
# logic, memories kept as memories (with their contents), and the rest
# mapped to simple gates and flip-flops of yosys's fine-grained cells.  A
# register keeps the initial value its source gives it; one without is
# held at 0 while yosys works, so that it makes nothing of a value left
# open (as it would of a flip-flop that never changes), and left without
# one again after.  The design as it is before the flip-flops with an
# asynchronous load are mapped goes to $work/loads.json, for
# design_warnings.
synthesis() {
  echo "proc; flatten; tribuf -logic; check; simplemap t:\$tribuf; iopadmap -bits -toutpad \$_TBUF_ E:A:Y; write_json $work/loads.json;
    setattr -set lgc_no_init 1 t:\$*dff* %co:+[Q] w:* %i a:init %d;
    zinit -all a:lgc_no_init %ci:+[Q] t:\$*dff* %i;
    synth -run coarse:fine; opt -fast -full; opt -full; techmap; opt -fast; abc -fast; opt -fast;
    setattr -unset init -unset lgc_no_init a:lgc_no_init; opt_clean"
}
