#!/bin/sh
# Makes the Debian packages of the build with CPack, under a umask that
# would leave group-writable files, and checks them: their fields, the
# owner and mode of every file, the doc folders, the man pages and the
# launchers named in README.Debian and druv --help; then
# unpacks them into a scratch root with dpkg -x and runs what they hold:
# druv --version, druv-check on the demo workspace, run-demo.sh fed "e",
# the open flow's jm listing a GAL fuse map with the galfit it finds, and
# the flowdata it finds answering on a netlist.
# Skipped (exit status 77) where dpkg-deb or dpkg-shlibdeps is missing.
#   packages_test.sh CPACK CPACK_CONFIG VERSION DATA_DIR FUSE_MAP
# DATA_DIR is the build's installed share/druv, where druv --help says the
# launchers are; FUSE_MAP a GAL16V8 fuse map for jm to list.
set -u
cpack=$1
config=$2
version=$3
data_dir=$4
fuse_map=$5

for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "package test skipped: $tool is not installed (apt-get install dpkg-dev)"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/druv-packages.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# Fails unless the text $2 is $3; $1 says what it is.
expect() {
  [ "$2" = "$3" ] || fail "$1: [$2], expected [$3]"
}

umask 002
if ! "$cpack" --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi

arch=$(dpkg --print-architecture)
made=$(cd "$work/out" && ls ./*.deb)
wanted=$(printf './druv-demo_%s_%s.deb\n./druv-examples_%s_%s.deb\n./druv_%s_%s.deb' \
  "$version" "$arch" "$version" "$arch" "$version" "$arch")
if [ "$made" != "$wanted" ]; then
  printf 'FAIL: cpack made\n%s\ninstead of\n%s\n' "$made" "$wanted"
  exit 1
fi
deb() { echo "$work/out/$1_${version}_$arch.deb"; }

# The fields: the version, the dependencies between the packages and the
# computed ones of the programs.
for package in druv druv-demo druv-examples; do
  expect "$package: Package" "$(dpkg-deb -f "$(deb $package)" Package)" "$package"
  expect "$package: Version" "$(dpkg-deb -f "$(deb $package)" Version)" "$version"
  case $(dpkg-deb -f "$(deb $package)" Maintainer) in
    ?*" <"?*@?*">") ;;
    *) fail "$package: no Maintainer with an address" ;;
  esac
  [ "$(dpkg-deb -f "$(deb $package)" Description | wc -l)" -gt 3 ] ||
    fail "$package: the Description has no long text"
done
case $(dpkg-deb -f "$(deb druv)" Depends) in
  *"libc6 (>= "*) ;;
  *) fail "druv: Depends holds no computed libc6: $(dpkg-deb -f "$(deb druv)" Depends)" ;;
esac
case $(dpkg-deb -f "$(deb druv-demo)" Depends) in
  "druv (= $version), "*) ;;
  *) fail "druv-demo: Depends: $(dpkg-deb -f "$(deb druv-demo)" Depends)" ;;
esac
# galfit's own dependencies, computed, after druv-demo.
case $(dpkg-deb -f "$(deb druv-examples)" Depends) in
  "druv-demo (= $version), "*"libc6 (>= "*"libstdc++6 (>= "*) ;;
  *) fail "druv-examples: Depends: $(dpkg-deb -f "$(deb druv-examples)" Depends)" ;;
esac
expect "druv-examples: Architecture" "$(dpkg-deb -f "$(deb druv-examples)" Architecture)" "$arch"
expect "druv-examples: Recommends" "$(dpkg-deb -f "$(deb druv-examples)" Recommends)" \
  "yosys, berkeley-abc, iverilog, nextpnr-ice40, fpga-icestorm, fpga-icestorm-chipdb"

# Every file owned by root, folders and programs 0755, the rest 0644; the
# programs are the files of bin/ and libexec/, the scripts of the demo and
# of the open flow, and nothing else.
is_program() {
  case $1 in
    ./usr/bin/* | ./usr/libexec/* | ./usr/share/druv/run-demo.sh) return 0 ;;
    ./usr/share/druv/examples/open-flow/run.sh | ./usr/share/druv/examples/open-flow/bin/*) return 0 ;;
  esac
  return 1
}
for package in druv druv-demo druv-examples; do
  dpkg-deb -c "$(deb $package)" >"$work/$package.list"
  while read -r mode owner size day time path; do
    expect "$package: owner of $path" "$owner" root/root
    case $mode in
      d*) want=drwxr-xr-x ;;
      *) if is_program "$path"; then want=-rwxr-xr-x; else want=-rw-r--r--; fi ;;
    esac
    expect "$package: mode of $path" "$mode" "$want"
  done <"$work/$package.list"
done

root=$work/root
for package in druv druv-demo druv-examples; do
  dpkg -x "$(deb $package)" "$root" || fail "dpkg -x $package"
done
usr=$root/usr

# Debian's doc layout: each package's copyright and changelog, man pages
# and changelogs compressed without a time stamp, no other licence file.
gzip_time() { od -An -tx1 -j4 -N4 "$1" | tr -d ' '; }
for package in druv druv-demo druv-examples; do
  doc=$usr/share/doc/$package
  case $package in
    druv) docs=$(printf 'changelog.gz\ncopyright') ;;
    *) docs=$(printf 'README.Debian\nchangelog.gz\ncopyright') ;;
  esac
  expect "$package: files in its doc folder" "$(ls "$doc")" "$docs"
  expect "$package: copyright" "$(head -n 1 "$doc/copyright")" \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
  grep -q "^License: Expat$" "$doc/copyright" || fail "$package: copyright names no licence"
  expect "$package: changelog" "$(gzip -dc "$doc/changelog.gz" | head -n 1 | cut -d ' ' -f 1-2)" \
    "druv ($version)"
  expect "$package: changelog.gz time stamp" "$(gzip_time "$doc/changelog.gz")" 00000000
done
expect "man pages" "$(cd "$usr/share/man/man1" && ls)" "$(printf 'druv-check.1.gz\ndruv.1.gz\ngalfit.1.gz')"
for page in "$usr"/share/man/man1/*; do
  expect "$page: time stamp" "$(gzip_time "$page")" 00000000
  gzip -dc "$page" | grep -q '^\.TH ' || fail "$page is no man page"
done

# The README.Debian of each launcher's package names it, and druv --help
# names both where the build installs them.
for launcher in druv-demo:/usr/share/druv/run-demo.sh \
  druv-examples:/usr/share/druv/examples/open-flow/run.sh; do
  package=${launcher%%:*}
  path=${launcher#*:}
  [ -x "$root$path" ] || fail "$package: no program $path"
  grep -q "^    $path\$" "$usr/share/doc/$package/README.Debian" ||
    fail "$package: README.Debian does not name $path"
  "$usr/bin/druv" --help | grep -q "^  $data_dir${path#/usr/share/druv}\$" ||
    fail "druv --help does not name $data_dir${path#/usr/share/druv}"
done

# What they hold runs from where they were unpacked.
expect "druv --version" "$("$usr/bin/druv" --version)" "druv $version"
check=$("$usr/bin/druv-check" "$usr/share/druv/demo")
expect "druv-check on the demo, status $?" "$check" "druv-check: no findings in 2 files"
printf 'e\n' | TMPDIR=$work PATH=/usr/bin:/bin "$usr/share/druv/run-demo.sh" >"$work/out.txt" \
  2>"$work/err.txt"
expect "run-demo.sh fed e: status" "$?" 0
grep -q "Main Menu" "$work/err.txt" || fail "run-demo.sh showed no menu: $(cat "$work/err.txt")"
grep -q "^DRUV ended; its workspace stays in $work/" "$work/err.txt" ||
  fail "run-demo.sh did not end as it should: $(cat "$work/err.txt")"

# The open flow's wrappers find the galfit of the package, where its
# lib/galfit_path says, and jm lists a fuse map with it (a listing of a
# map needs none of the open tools).
flow=$usr/share/druv/examples/open-flow
[ -x "$usr/libexec/druv/galfit" ] || fail "druv-examples: no program /usr/libexec/druv/galfit"
cp "$fuse_map" "$work/map.jed"
(cd "$work" && env -u DRUV_GALFIT -u DRUV_BUILD_DIR PATH=/usr/bin:/bin "$flow/bin/jm" -i map.jed -o map.lst -e) \
  >"$work/jm.out" 2>&1 || fail "the unpacked jm could not list a fuse map: $(cat "$work/jm.out")"
grep -q "^  *GAL16V8\$" "$work/map.lst" 2>/dev/null || fail "the unpacked jm's listing draws no GAL16V8"

# flowdata, which the wrappers find where lib/flowdata_path says, answers
# on a netlist of its own.
flowdata_path=$(cat "$flow/lib/flowdata_path")
case $flowdata_path in /*) ;; *) flowdata_path=$flow/lib/$flowdata_path ;; esac
[ "$flowdata_path" -ef "$usr/libexec/druv/flowdata" ] ||
  fail "druv-examples: lib/flowdata_path names $flowdata_path, not /usr/libexec/druv/flowdata"
printf '{"modules": {"m": {"ports": {"a": {"direction": "input", "bits": [2]}}}}}\n' >"$work/m.json"
expect "the unpacked flowdata's ports of a netlist" "$("$flowdata_path" ports "$work/m.json" 2>&1)" \
  "$(printf 'top m\nport input a -\nbit input a')"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "the packages hold what they should and run"
