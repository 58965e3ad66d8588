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
for program in "$view" "$make_sprite" /usr/bin/time; do
  if [ ! -x "$program" ]; then
    echo "Missing program: $program (build with ZENDREL_BENCHMARKS=ON)" >&2
    exit 2
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zendrel-sheet-XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

# Wall time of one run of the command, in seconds; its output is thrown away.
seconds() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

workload() {
  local count=$1 width=$2 height=$3
  "$make_sprite" "$work/in.spr" "$count" "$width" "$height"
  local i times=()
  for ((i = 0; i < runs; i++)); do
    rm -f "$work/sheet.png"
    times+=("$(seconds "$view" "$work/in.spr" "$work/sheet.png")")
  done
  rm -f "$work/sheet.png"
  /usr/bin/time -f %M -o "$work/rss" "$view" "$work/in.spr" "$work/sheet.png" >/dev/null
  local size
  size=$(head -c 24 "$work/sheet.png" | od -An -tu1 -j16 |
    awk '{ printf "%d x %d", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
  printf '%d images of %d x %d: sheet %s pixels, %d bytes\n' "$count" "$width" "$height" \
    "$size" "$(stat -c %s "$work/sheet.png")"
  printf '  zendrel-view %8.3f s   peak RSS %d KiB\n' \
    "$(printf '%s\n' "${times[@]}" | median)" "$(cat "$work/rss")"
}

echo "median of $runs runs; work files in $work"
workload 65535 16 16
workload 2000 1 2000
workload 16 512 512
