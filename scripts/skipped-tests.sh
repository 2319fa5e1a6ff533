#!/bin/sh
# Lists the tests that CTest skipped, each with the reason it gave, taken
# from its own output in LastTest.log: a GoogleTest skip's message, else the
# first line that speaks of a skip, else its last line.  Prints nothing when
# no test was skipped.
#   skipped-tests.sh CTEST_OUTPUT LAST_TEST_LOG
set -eu
ctest_output=$1
last_test_log=$2

# The names CTest lists under "The following tests did not run:".
skipped=$(sed -n 's/^[[:space:]]*[0-9][0-9]* - \(.*\) (Skipped)$/\1/p' "$ctest_output")
[ -n "$skipped" ] || exit 0

echo "Skipped, and why:"
printf '%s\n' "$skipped" | awk -v log_file="$last_test_log" '
  # Each test of the log: "N/M Test: NAME", then its output between the
  # dashes after "Output:" and "<end of output>".
  function reason_of(name,    line, in_test, in_output, after_skip, first_skip, last) {
    in_test = in_output = after_skip = 0
    first_skip = last = ""
    while ((getline line < log_file) > 0) {
      if (line ~ /^[0-9]+\/[0-9]+ Test: /) {
        if (in_test) break
        sub(/^[0-9]+\/[0-9]+ Test: /, "", line)
        in_test = (line == name)
        continue
      }
      if (!in_test) continue
      if (!in_output) { if (line == "Output:") in_output = -1; continue }
      if (in_output == -1) { in_output = 1; continue }  # the line of dashes
      if (line == "<end of output>") break
      if (line ~ /^[ \t]*$/) continue
      # GoogleTest: "FILE:LINE: Skipped", then the message.
      if (after_skip && line !~ /^\[  SKIPPED \]/) { close(log_file); return line }
      if (after_skip) break
      if (line ~ /: Skipped$/) { after_skip = 1; first_skip = line; continue }
      if (first_skip == "" && tolower(line) ~ /skip/) first_skip = line
      last = line
    }
    close(log_file)
    if (first_skip != "") return first_skip
    if (last != "") return last
    return "(it gave no reason)"
  }
  { printf "  %s: %s\n", $0, reason_of($0) }
'
