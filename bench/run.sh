#!/usr/bin/env bash
# Times the built zendrel on three generated sprite files and compares it
# with the I/O floor, as dd does the I/O: dd reading the sprite file to
# /dev/null plus dd writing a file of the image file's size from /dev/zero.
# zendrel also flushes its file to the disk before giving it its name (so
# that it appears whole or not at all after a power cut), which plain dd
# does not; the flush alone takes longer than the whole unflushed write, so
# the floor that a program which flushes can reach is dd's read plus its
# write with conv=fsync. Prints, per workload, the median wall time of RUNS
# runs of each, the ratio to both floors, zendrel's peak resident set and its
# bytes per pixel, and PASS or FAIL against the targets: time at most 1.5 x
# the flushed floor, peak memory at most 2.5 bytes per pixel. The ratio to
# the plain floor is shown beside it.
#
# usage: bench/run.sh <build-dir>      (RUNS=5 and TMPDIR are honoured)
# Exits 0 when every workload passes, 1 when one fails, 2 on misuse.
set -eu

if [ $# -ne 1 ]; then
  echo "usage: $0 <build-dir>" >&2
  exit 2
fi
build=$1
zendrel=$build/zendrel
make_sprite=$build/bench/zendrel_make_sprite
runs=${RUNS:-5}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/timing.sh
. "$here/timing.sh"
require_programs "$zendrel" "$make_sprite" /usr/bin/time
make_work_folder zendrel-bench

convert() {
  rm -f "$work/out.s16"
  seconds "$zendrel" "$work/in.spr" "$work/out.s16"
}

# dd writing as many bytes as the output holds, with any more dd options.
write_floor() {
  local bytes=$1
  shift
  rm -f "$work/out.s16"
  seconds dd if=/dev/zero of="$work/out.s16" bs=64K count="$bytes" iflag=count_bytes "$@"
}

failed=0
workload() {
  local count=$1 width=$2 height=$3
  local pixels=$((count * width * height))
  local out_bytes=$((6 + 8 * count + 2 * pixels))
  "$make_sprite" "$work/in.spr" "$count" "$width" "$height"
  "$zendrel" "$work/in.spr" "$work/out.s16" >/dev/null # warm the cache
  local i own=() read=() write=() flushed=()
  for ((i = 0; i < runs; i++)); do
    own+=("$(convert)")
    read+=("$(seconds dd if="$work/in.spr" of=/dev/null bs=64K)")
    write+=("$(write_floor "$out_bytes")")
    flushed+=("$(write_floor "$out_bytes" conv=fsync)")
  done
  local t r w fw kib
  t=$(printf '%s\n' "${own[@]}" | median)
  r=$(printf '%s\n' "${read[@]}" | median)
  w=$(printf '%s\n' "${write[@]}" | median)
  fw=$(printf '%s\n' "${flushed[@]}" | median)
  kib=$(peak_kib "$work/out.s16" "$zendrel" "$work/in.spr" "$work/out.s16")
  awk -v c="$count" -v w="$width" -v h="$height" -v p="$pixels" -v t="$t" -v r="$r" \
    -v wr="$w" -v fw="$fw" -v kib="$kib" '
    BEGIN {
      f = r + wr; ff = r + fw; ratio = t / ff; bpp = kib * 1024 / p
      time_ok = ratio <= 1.5; mem_ok = bpp <= 2.5
      printf "%d images of %d x %d: %d pixels\n", c, w, h, p
      printf "  dd read %8.4f s   dd write %8.4f s   with conv=fsync %8.4f s\n", r, wr, fw
      printf "  zendrel %8.4f s   read + flushed write %8.4f s   ratio %5.2f  (<= 1.5)  %s\n", t, ff,
        ratio, time_ok ? "PASS" : "FAIL"
      printf "                     read + plain write   %8.4f s   ratio %5.2f\n", f, t / f
      printf "  peak RSS %d KiB   %.2f bytes/pixel  (<= 2.5)                         %s\n", kib, bpp,
        mem_ok ? "PASS" : "FAIL"
      exit !(time_ok && mem_ok)
    }' || failed=1
  rm -f "$work/in.spr" "$work/out.s16"
}

echo "median of $runs runs; work files in $work"
workload 16 2048 2048
workload 65535 16 16
workload 2000 64 64
exit $failed
