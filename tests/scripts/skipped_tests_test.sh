#!/bin/sh
# Runs CTest on a scratch project whose tests skip in each way the suite's
# do (a script's exit status 77 after other lines, GoogleTest's "Skipped"
# with and without a message, a skip with no output) beside tests that pass
# or fail saying "skip", and checks the list that skipped-tests.sh makes.
#   skipped_tests_test.sh SOURCE_DIR CMAKE CTEST
set -u
source_dir=$1
cmake=$2
ctest=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/druv-skips.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

mkdir "$work/project"
cat >"$work/project/CMakeLists.txt" <<'PROJECT'
cmake_minimum_required(VERSION 3.20)
project(skips NONE)
enable_testing()
# What GoogleTest prints for a skipped test; gtest_discover_tests skips on
# its "[  SKIPPED ]".
function(gtest_like name message)
  add_test(NAME ${name} COMMAND sh -c "printf '[ RUN      ] ${name}\\nx_test.cpp:12: Skipped\\n${message}\\n[  SKIPPED ] ${name} (0 ms)\\n'")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endfunction()
add_test(NAME script.skips COMMAND sh -c "echo 'looking for tmux'; echo 'script test skipped: tmux is not installed (apt-get install tmux)'; echo 'see the README'; exit 77")
add_test(NAME silent.skips COMMAND sh -c "exit 77")
add_test(NAME passes.speaking.of.skips COMMAND sh -c "echo 'nothing skipped'")
add_test(NAME fails.speaking.of.skips COMMAND sh -c "echo 'skipped nothing, failed'; exit 1")
set_tests_properties(script.skips silent.skips passes.speaking.of.skips fails.speaking.of.skips
  PROPERTIES SKIP_RETURN_CODE 77)
gtest_like("Suite.WithMessage/one  # GetParam() = one" "the open flow needs yosys")
gtest_like(Suite.WithoutMessage "")
PROJECT

"$cmake" -S "$work/project" -B "$work/build" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; echo "FAIL: configure"; exit 1; }
"$ctest" --test-dir "$work/build" -j 4 >"$work/ctest.txt" 2>&1
sh "$source_dir/scripts/skipped-tests.sh" "$work/ctest.txt" \
  "$work/build/Testing/Temporary/LastTest.log" >"$work/actual" 2>&1

# In the order CTest lists them: by number.
cat >"$work/expected" <<'EXPECTED'
Skipped, and why:
  script.skips: script test skipped: tmux is not installed (apt-get install tmux)
  silent.skips: (it gave no reason)
  Suite.WithMessage/one  # GetParam() = one: the open flow needs yosys
  Suite.WithoutMessage: x_test.cpp:12: Skipped
EXPECTED
if ! cmp -s "$work/expected" "$work/actual"; then
  echo "FAIL: the list of skips, expected then made:"
  cat "$work/expected"
  echo "----"
  cat "$work/actual"
  echo "---- CTest said:"
  cat "$work/ctest.txt"
  exit 1
fi

# No skips, no list.
"$ctest" --test-dir "$work/build" -R '^passes' >"$work/ctest.txt" 2>&1
sh "$source_dir/scripts/skipped-tests.sh" "$work/ctest.txt" \
  "$work/build/Testing/Temporary/LastTest.log" >"$work/actual" 2>&1
[ -s "$work/actual" ] && { echo "FAIL: a list without skips:"; cat "$work/actual"; exit 1; }
echo "each skip is listed with its reason"
