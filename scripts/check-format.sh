#!/bin/sh
# Fails when a C or C++ source of src/, tests/, fuzz/, standins/, fitter/
# or flowdata/ (where present) is not as the project's .clang-format
# writes it, and names each such file.  Other versions of clang-format
# may break lines otherwise: CI runs the one its system ships.
#   scripts/check-format.sh
set -eu
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  echo "check-format: clang-format is missing (apt-get install clang-format)" >&2
  exit 1
fi
folders=""
for folder in src tests fuzz standins fitter flowdata; do
  [ -d "$folder" ] && folders="$folders $folder"
done
unformatted=0
# shellcheck disable=SC2086  # one word per folder
for file in $(find $folders -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) | sort); do
  if ! clang-format --dry-run -Werror "$file" >/dev/null 2>&1; then
    echo "check-format: $file is not formatted (clang-format -i $file)" >&2
    unformatted=1
  fi
done
[ $unformatted = 0 ] && echo "check-format: every source is formatted"
exit $unformatted
