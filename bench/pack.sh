#!/usr/bin/env bash
# Times the built zendrel-pack on generated PNG pictures and compares it with
# decoding the same pictures alone (zendrel_decode_png, the same reader) and
# with Pillow's quantize to the same palette (Debian's python3-pil, installed
# here when missing): a 4096 x 4096 photo-like picture without dither and
# with Floyd-Steinberg, one sheet cut into 65535 tiles of 16 x 16, and 2000
# separate 64 x 64 pictures. Prints, per workload, the median wall time of
# RUNS runs of each, the ratio to decoding, and PASS or FAIL against the
# targets: at most 1.5 x decoding without dither, 3 x with Floyd-Steinberg,
# and faster than Pillow.
#
# usage: bench/pack.sh <build-dir>      (RUNS=3 and TMPDIR are honoured)
# Exits 0 when every workload passes, 1 when one fails, 2 on misuse.
set -eu

if [ $# -ne 1 ]; then
  echo "usage: $0 <build-dir>" >&2
  exit 2
fi
build=$1
pack=$build/zendrel-pack
view=$build/zendrel-view
decode=$build/bench/zendrel_decode_png
make_pictures=$build/bench/zendrel_make_pictures
runs=${RUNS:-3}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/timing.sh
. "$here/timing.sh"
require_programs "$pack" "$view" "$decode" "$make_pictures"
if ! /usr/bin/python3 -c "import PIL" 2>/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends python3-pil
fi

make_work_folder zendrel-pack-bench

failed=0
# workload <name> <dither> <target ratio> <pack options and inputs>...
workload() {
  local name=$1 dither=$2 target=$3
  shift 3
  local ours decoding pillow
  decoding=$(timed "$work/out.spr" "$decode" "${@: -1}")
  ours=$(timed "$work/out.spr" "$pack" -q -o "$work/out.spr" --dither "$dither" "$@")
  pillow=$(timed "$work/out.spr" /usr/bin/python3 "$here/pillow_quantize.py" \
    "$work/palette.act" "$dither" "${@: -1}")
  awk -v n="$name" -v o="$ours" -v d="$decoding" -v p="$pillow" -v t="$target" '
    BEGIN {
      ratio = o / d; fast = ratio <= t; beats = o < p
      printf "%s\n", n
      printf "  zendrel-pack %7.3f s   decoding %7.3f s   ratio %5.2f  (<= %s)   %s\n", o, d, ratio,
        t, fast ? "PASS" : "FAIL"
      printf "  Pillow       %7.3f s   zendrel-pack %.1f x as fast                %s\n", p, p / o,
        beats ? "PASS" : "FAIL"
      exit !(fast && beats)
    }' || failed=1
}

echo "median of $runs runs; work files in $work"
"$make_pictures" "$work"
"$view" --palette "$work/palette.act" >/dev/null
workload "4096 x 4096 photo, no dither" none 1.5 "$work/photo.png"
workload "4096 x 4096 photo, Floyd-Steinberg" floyd-steinberg 3 "$work/photo.png"
workload "one sheet of 65535 tiles of 16 x 16" none 1.5 --tile 16x16 "$work/sheet.png"
workload "2000 pictures of 64 x 64" none 1.5 "@$work/tiles/list.txt"
exit $failed
