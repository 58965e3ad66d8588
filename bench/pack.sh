#!/usr/bin/env bash
# Times the built zendrel-pack on generated PNG pictures and compares it with
# Pillow at the same work and with decoding the same pictures alone
# (zendrel_decode_png, the same reader): 2048 x 2048 smooth pictures of a few
# thousand colours and noisy ones of 1.7 million colours, with
# no dither and with Floyd-Steinberg; a 4096 x 4096 photo-like picture in the
# three modes; one sheet cut into 65535 tiles of 16 x 16; 2000 separate
# 64 x 64 pictures. zendrel-pack and the decoding are timed as processes
# (their start costs about a millisecond), best of RUNS runs. Pillow (Debian's
# python3-pil, installed here when missing) is timed inside one running
# interpreter, best of RUNS runs of open, convert and quantize to the same
# palette: the same statistic on both sides, and the one least moved by other
# work on the machine; the three take their runs in turn, so that a slow spell
# of the machine (a virtual one's neighbours) falls on all of them (Pillow's own
# Floyd-Steinberg against Floyd-Steinberg, its plain mapping against no
# dither and against ordered, which it has not for a given palette); the
# interpreter's start with `import PIL` is timed apart and not counted.
# Prints, per workload, the times, the ratios and PASS or FAIL against the
# targets: zendrel-pack at most Pillow's time, and at most 1.5 x decoding
# without dither, 3 x with it.
#
# usage: bench/pack.sh <build-dir>      (RUNS=5 and TMPDIR are honoured)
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
runs=${RUNS:-5}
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
# workload <name> <dither> <pack options and inputs>...
workload() {
  local name=$1 dither=$2
  shift 2
  local ours decoding pillow target=3 pillow_dither=floyd-steinberg i
  local ours_times=() decoding_times=() pillow_times=()
  if [ "$dither" = none ]; then target=1.5; fi
  if [ "$dither" != floyd-steinberg ]; then pillow_dither=none; fi
  coproc pillow { /usr/bin/python3 "$here/pillow_quantize.py" "$work/palette.act" \
    "$pillow_dither" "${@: -1}"; }
  for ((i = 0; i < runs; i++)); do
    decoding_times+=("$(seconds "$decode" "${@: -1}")")
    rm -f "$work/out.spr"
    ours_times+=("$(seconds "$pack" -q -o "$work/out.spr" --dither "$dither" "$@")")
    echo run >&"${pillow[1]}"
    read -r "pillow_times[$i]" <&"${pillow[0]}" || { echo "Pillow failed: $name" >&2; exit 1; }
  done
  exec {pillow[1]}>&-
  wait "$pillow_PID"
  decoding=$(printf '%s\n' "${decoding_times[@]}" | least)
  ours=$(printf '%s\n' "${ours_times[@]}" | least)
  pillow=$(printf '%s\n' "${pillow_times[@]}" | least)
  awk -v n="$name" -v o="$ours" -v d="$decoding" -v p="$pillow" -v t="$target" '
    BEGIN {
      ratio = o / d; fast = ratio <= t; beats = o <= p
      printf "%s\n", n
      printf "  zendrel-pack %7.3f s   Pillow   %7.3f s   ratio %5.2f  (<= 1)     %s\n", o, p,
        o / p, beats ? "PASS" : "FAIL"
      printf "                          decoding %7.3f s   ratio %5.2f  (<= %s)   %s\n", d, ratio,
        t, fast ? "PASS" : "FAIL"
      exit !(fast && beats)
    }' || failed=1
}

echo "zendrel-pack, decoding and Pillow: best of $runs runs each; work files in $work"
start=$(timed "$work/out.spr" /usr/bin/python3 -c "import PIL.Image")
echo "Pillow's start, not counted above: $start s (python3 and import PIL, median of $runs)"
"$make_pictures" "$work"
"$view" --palette "$work/palette.act" >/dev/null
# The pictures on the disk before any timing: a read that meets a page the
# system is still writing back waits for it, which would count against
# whichever side runs first.
sync
workload "2048 x 2048 smooth, no dither" none "$work/smooth.png"
workload "2048 x 2048 smooth, Floyd-Steinberg" floyd-steinberg "$work/smooth.png"
workload "2048 x 2048 noise, no dither" none "$work/noise.png"
workload "2048 x 2048 noise, Floyd-Steinberg" floyd-steinberg "$work/noise.png"
workload "4096 x 4096 photo, no dither" none "$work/photo.png"
workload "4096 x 4096 photo, Floyd-Steinberg" floyd-steinberg "$work/photo.png"
workload "4096 x 4096 photo, ordered (Pillow: no dither)" ordered "$work/photo.png"
workload "one sheet of 65535 tiles of 16 x 16" none --tile 16x16 "$work/sheet.png"
workload "2000 pictures of 64 x 64" none "@$work/tiles/list.txt"
exit $failed
