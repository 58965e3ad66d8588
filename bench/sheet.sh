#!/usr/bin/env bash
# Times the built zendrel-view drawing contact sheets of generated sprite
# files: 65535 images of 16 x 16 (a large tile set), 2000 images of 1 x 2000
# (narrow images, many to a row of the sheet) and 16 images of 512 x 512.
# Prints, per workload, the median wall time of RUNS runs, the sheet's size
# in pixels and in bytes, and zendrel-view's peak resident set.
#
# usage: bench/sheet.sh <build-dir>      (RUNS=3 and TMPDIR are honoured)
set -eu

if [ $# -ne 1 ]; then
  echo "usage: $0 <build-dir>" >&2
  exit 2
fi
build=$1
view=$build/zendrel-view
make_sprite=$build/bench/zendrel_make_sprite
runs=${RUNS:-3}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/timing.sh
. "$here/timing.sh"
require_programs "$view" "$make_sprite" /usr/bin/time
make_work_folder zendrel-sheet

workload() {
  local count=$1 width=$2 height=$3
  "$make_sprite" "$work/in.spr" "$count" "$width" "$height"
  local time kib size
  time=$(timed "$work/sheet.png" "$view" "$work/in.spr" "$work/sheet.png")
  kib=$(peak_kib "$work/sheet.png" "$view" "$work/in.spr" "$work/sheet.png")
  size=$(head -c 24 "$work/sheet.png" | od -An -tu1 -j16 |
    awk '{ printf "%d x %d", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
  printf '%d images of %d x %d: sheet %s pixels, %d bytes\n' "$count" "$width" "$height" \
    "$size" "$(stat -c %s "$work/sheet.png")"
  printf '  zendrel-view %8.3f s   peak RSS %d KiB\n' "$time" "$kib"
}

echo "median of $runs runs; work files in $work"
workload 65535 16 16
workload 2000 1 2000
workload 16 512 512
