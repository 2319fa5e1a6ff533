#!/bin/sh
# Builds the fuzz targets with clang and runs each of them for SECONDS
# (default 60), all at once.  The working corpus and any finding stay in
# the build directory, so a later, longer run goes on from where this one
# stopped.  Fails when a target reports a finding.
#   fuzz/run-fuzzers.sh [SECONDS [TARGET...]]
# Environment: DRUV_FUZZ_BUILD_DIR (default build-fuzz).
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-"options_reader help_viewer main_menu history_file druv_check edit_keys line_editor galfit_jedec galfit_json galfit_pin_file galfit_vectors galfit_notes"}
build=${DRUV_FUZZ_BUILD_DIR:-build-fuzz}

if ! command -v clang++ >/dev/null 2>&1; then
  echo "run-fuzzers: clang++ is needed for libFuzzer (apt-get install clang)" >&2
  exit 1
fi
cmake --preset fuzz -B "$build" >/dev/null
if ! cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" \
  --target $(for t in $targets; do printf '%s_fuzzer ' "$t"; done) >"$build/fuzz-build.log" 2>&1; then
  cat "$build/fuzz-build.log" >&2
  exit 1
fi

pids=""
for target in $targets; do
  corpus="$build/fuzz-corpus/$target"
  artifacts="$build/fuzz-artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  cp fuzz/corpus/"$target"/* "$corpus"/
  # galfit's targets take words of its own inputs.
  dict=fuzz/druv.dict
  case $target in galfit_*) dict=fuzz/galfit.dict ;; esac
  "$build/fuzz/${target}_fuzzer" "$corpus" -dict="$dict" -max_total_time="$seconds" \
    -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" >"$build/fuzz-$target.log" 2>&1 &
  pids="$pids $!"
done

failed=0
set -- $targets
for pid in $pids; do
  target=$1
  shift
  log="$build/fuzz-$target.log"
  if wait "$pid"; then
    # The last status line holds the coverage reached; the stats the runs.
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    reached=$(grep -E '^#[0-9]+' "$log" | tail -n 1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
    echo "fuzz $target: ${runs:-?} runs, ${reached:-no coverage line}, no finding"
  else
    failed=1
    echo "fuzz $target: FINDING (see $log and $build/fuzz-artifacts/$target/)" >&2
    grep -E 'ERROR|fuzz check failed|SUMMARY|Test unit written' "$log" >&2 || tail -n 20 "$log" >&2
  fi
done
exit $failed
