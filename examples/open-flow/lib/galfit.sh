# galfit, the GAL fitter, as jm, sim and testv run it (gal.sh and
# gal_readback.sh source this file): its messages are theirs, and a galfit
# that stops on a signal, a fault of its own, is said in words.

# run_galfit ARGUMENT...: galfit run with them, its messages on standard
# error; its status, or 1 after a line that says how it stopped.  The
# shell that waits for galfit has its standard error closed off, so that
# its own report of a signal ("Segmentation fault") goes nowhere: galfit
# itself writes to a file in $work, through the shell that it replaces.
run_galfit() {
  find_galfit
  (
    exec 3>"$work/galfit.said" 2>/dev/null
    sh -c 'exec "$@" 2>&3 3>&-' galfit "$galfit" "$@"
    exit $?
  )
  _status=$?
  cat "$work/galfit.said" >&2 2>/dev/null
  [ "$_status" -le 128 ] || { galfit_crashed "$_status"; return 1; }
  return "$_status"
}

# The line for a galfit that ended with STATUS, 128 and a signal.
galfit_crashed() {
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
