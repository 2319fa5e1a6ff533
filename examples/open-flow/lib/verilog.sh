# Reading a Verilog design with yosys, for lgc, testv and sim, which
# source this file after common.sh and make $work first.
#
# A design is its top file and the other .v files of the top file's folder
# that define modules it instantiates and does not define itself
# (testbenches, *_tb.v, never).  yosys reads them as SystemVerilog, with
# the defines of -d and the top module's parameters of -p.  The names of
# the files never go inside yosys's script: they are its arguments.

nl='
'
defines='' parameters='' top=''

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

# The module names FILE defines, one a line: the word after each module
# or macromodule keyword, comments left out.
module_names() {
  awk '
    {
      line = $0
      while (line != "") {
        if (comment) {
          if (!match(line, /\*\//)) { line = ""; break }
          line = substr(line, RSTART + 2); comment = 0
        }
        if (!match(line, /\/\/|\/\*/)) { words = words " " line; line = ""; break }
        words = words " " substr(line, 1, RSTART - 1)
        if (substr(line, RSTART, 2) == "//") line = ""
        else { line = substr(line, RSTART + 2); comment = 1 }
      }
      n = split(words, word, /[^A-Za-z0-9_$]+/)
      for (k = 1; k <= n; k++) {
        if (word[k] == "") continue
        if (want) {
          if (word[k] == "automatic" || word[k] == "static") continue
          print word[k]; want = 0
        } else if (word[k] == "module" || word[k] == "macromodule") want = 1
      }
      words = ""
    }
  ' "$1"
}

# yosys on the design: LOG gets its whole log, SCRIPT runs after the
# hierarchy is set up (top module, parameters).  Its status is yosys's.
design_yosys() {
  _log=$1 _script=$2
  set --
  while IFS= read -r _file; do set -- "$@" "$(operand "$_file")"; done <"$work/design-files"
  if [ -n "$top" ]; then _hierarchy="hierarchy -check -top $top$parameters"; else _hierarchy="hierarchy -check -auto-top"; fi
  yosys -q -l "$_log" -f "verilog -sv$defines" -p "$_hierarchy${_script:+; $_script}" "$@" >/dev/null 2>&1
}

# find_design SOURCE [VERDICT]: the files of the design whose top file is
# SOURCE, into $work/design-files, SOURCE first; says which others it
# reads.  Sets $top when -t did not.  Dies with yosys's complaint and
# VERDICT (as design_failed) when the design does not hold together.
find_design() {
  _source=$1 _verdict=$2
  case $_source in */*) _folder=${_source%/*}/ ;; *) _folder='' ;; esac
  : >"$work/modules"
  for _file in "$_folder"*.v; do
    [ -f "$_file" ] || continue
    case $_file in *_tb.v | *"$nl"*) continue ;; esac
    [ "${_file##*/}" != "${_source##*/}" ] || continue
    module_names "$_file" | while IFS= read -r _module; do
      printf '%s %s\n' "$_module" "$_file"
    done >>"$work/modules"
  done
  printf '%s\n' "$_source" >"$work/design-files"
  _probe=$work/find.log _parameters_set=''
  while :; do
    if design_yosys "$_probe" ""; then
      if [ -z "$top" ]; then
        top=$(sed -n 's/^Top module:  \\//p' "$_probe" | tail -n 1)
        [ -n "$top" ] || die "yosys found no top module in $_source"
      fi
      [ -n "$parameters" ] && [ -z "$_parameters_set" ] || return 0
      _parameters_set=1
      continue
    fi
    _missing=$(sed -n "s/^ERROR: Module \`\\\\\{0,1\}\(.*\)' referenced in module .* is not part of the design\.\$/\1/p" "$_probe")
    [ -n "$_missing" ] || design_failed "$_probe" "$_source" "$_verdict"
    _file=$(awk -v module="$_missing" '$1 == module { sub(/^[^ ]* /, ""); print }' "$work/modules")
    case $_file in
      '') design_failed "$_probe" "$_source" "$_verdict" ;;
      *"$nl"*) die "the module $_missing is defined in more than one file beside $_source: $(echo "$_file" | sed -n 'H;${x;s/^\n//;s/\n/, /g;p;}')" ;;
    esac
    ! grep -qxF -e "$_file" "$work/design-files" || design_failed "$_probe" "$_source" "$_verdict"
    printf '%s\n' "$_file" >>"$work/design-files"
    say "reading $_file too, for the module $_missing"
  done
}

# The other files of the design, for a message: " (with a.v, b.v)".
design_others() {
  sed 1d "$work/design-files" | awk '{ list = list (NR > 1 ? ", " : "") $0 } END { if (NR) printf " (with %s)", list }'
}

# The first error in a yosys LOG, said in the design's terms, then the
# verdict on SOURCE (VERDICT, or that its synthesis failed); ends the
# script.
design_failed() {
  awk -v source="$2" -v top="$top" '
    /ERROR: / {
      line = $0
      if (line ~ /^ERROR: Module `.*'"'"' referenced in module `.*'"'"' in cell .* is not part of the design\.$/) {
        split(line, part, /[`'"'"']/)
        line = "the module " part[2] ", used in " part[4] ", is defined in no .v file beside " source \
          " (testbenches, *_tb.v, are not read)"
      } else if (line ~ /ERROR: Can.t find object for defparam `/) {
        sub(/^.*defparam `/, "", line); sub(/`!$/, "", line)
        line = "the top module " top " has no parameter " line
      } else if (!sub(/^ERROR: /, "", line)) sub(/: ERROR: /, ": ", line)
      gsub(/\\/, "", line)
      print line
      exit
    }
  ' "$1" | while IFS= read -r line; do say "$line"; done
  die "${3:-synthesis of $2 failed}"
}

# yosys's warnings in LOG, each once, as lines of the tool's own: the
# latches it infers (signal and source line), then each Warning with the
# lines that explain it and its source line first where it names one.
design_warnings() {
  awk '
    function flush() {
      if (text == "") return
      where = ""
      if (match(text, / \([^() ]+:[0-9]+\)\.?$/)) {
        where = substr(text, RSTART + 2, RLENGTH - 3); sub(/\)$/, "", where)
        text = substr(text, 1, RSTART - 1)
      }
      gsub(/\\/, "", text)
      line = (where != "" ? where ": " : "") "warning: " text
      if (!seen[line]++) print line
      text = ""
    }
    /^Latch inferred for signal / {
      flush()
      signal = $0; sub(/^[^`]*`/, "", signal); sub(/'"'"'.*/, "", signal)
      module = signal; sub(/\.[^.]*$/, "", module); sub(/^.*\./, "", signal)
      gsub(/\\/, "", signal); gsub(/\\/, "", module)
      where = $0; sub(/.*\$proc\$/, "", where); sub(/\$[0-9]+'"'"'.*/, "", where)
      line = where ": warning: a latch holds " signal " (module " module "): some path through its always block leaves it unassigned"
      if (!seen[line]++) print line
      next
    }
    /^Warning: / { flush(); text = substr($0, 10); sub(/:$/, "", text); more = 0; next }
    text != "" && /^    / { item = $0; sub(/^ +/, "", item); text = text (more++ ? ", " : ": ") item; next }
    { flush() }
    END { flush() }
  ' "$1" | while IFS= read -r line; do say "$line"; done
}

# The synthesis lgc makes, after the hierarchy: flat, every flip-flop
# starting at 0 as the iCE40's do (its initial value, if the source gives
# one, kept by inverting it), and mapped to simple gates.  Flip-flops get
# their power-up value before the synthesis so that yosys keeps to it.
# Latches are left as they are: the device builds them of logic, which
# has no power-up value to give.
FLIP_FLOPS='t:$*latch* t:$*LATCH* %u t:$sr %u t:$_SR_* %u %n'
SYNTHESIS="proc; flatten; zinit -all $FLIP_FLOPS; synth -flatten; zinit -all $FLIP_FLOPS; abc; opt_clean -purge"
