#!/usr/bin/env bash
# Runs every program under a sweep of memory limits, and with no second
# thread allowed, on work large enough to need the memory: each run must end
# with status 0, or 1 and one line on standard error; never an abort, a
# signal or a second line. Needs a build with the benchmark programs (the
# preset test), and root, to run as nobody where a limit on processes must
# bite.
# usage: tests/limits.sh <build-dir>
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 0777 "$work"
cd "$work"

# The inputs: 16 images of 512 x 512 as a sprite file and an image file, and
# the image file split into RGB pictures that must be mapped colour by colour.
"$build/bench/zendrel_make_sprite" in.spr 16 512 512
"$build/zendrel" in.spr in.s16 >/dev/null
"$build/zendrel-view" in.s16 --split rgb >/dev/null
chmod -R a+rwX "$work"

failures=0
# Runs a program as `who` under `limit` (prlimit options) and checks how it
# ended.
check() {
  local who=$1 limit=$2
  shift 2
  rm -rf out.* split
  local status=0
  if [[ $who == nobody ]]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups prlimit $limit "$@" >/dev/null 2>err.txt ||
      status=$?
  else
    prlimit $limit "$@" >/dev/null 2>err.txt || status=$?
  fi
  local lines
  lines=$(wc -l <err.txt)
  if ! { [[ $status == 0 && $lines == 0 ]] || [[ $status == 1 && $lines == 1 ]]; }; then
    echo "FAIL ($limit, as $who): ${*##*/}: status $status, $lines lines on standard error:"
    sed 's/^/  /' err.txt
    failures=$((failures + 1))
  fi
}

programs=(
  "$build/zendrel in.spr out.s16"
  "$build/zendrel-view in.spr out.png --scale 2"
  "$build/zendrel-view in.s16 --split split"
  "$build/zendrel-pack -q -o out.spr --dither floyd-steinberg @rgb/images.txt"
  "$build/zendrel-pack -q -o out.spr --tile 4x2 --image-file out.s16 @rgb/images.txt"
)
runs=0
for program in "${programs[@]}"; do
  # shellcheck disable=SC2086 # each program is a command line of words
  for megabytes in 60 80 100 120 140 160 180 200 220 240 260; do
    check root "--as=$((megabytes << 20))" $program
    runs=$((runs + 1))
  done
  # shellcheck disable=SC2086
  check nobody --nproc=1 $program
  runs=$((runs + 1))
done
if [[ $failures -gt 0 ]]; then
  echo "limits: $failures of $runs runs ended badly"
  exit 1
fi
echo "limits: $runs runs under memory and thread limits, each ended with status 0 or 1 and one line"
