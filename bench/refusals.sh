#!/usr/bin/env bash
# Times the built zendrel-pack refusing work it can tell is too much before
# decoding a picture: a PNG of 48 KiB that claims 4096 x 4096 pixels, cut into
# tiles of 1 x 1 (16777216 images), and a list of 64 MiB that names one small
# picture eleven million times. Prints, per case, the median wall time of
# RUNS runs, the peak resident set and the line it refused with, and PASS or
# FAIL against the targets: the picture refused in under 0.25 s, the list in
# under 2 s, each in under 64 MiB of memory.
#
# usage: bench/refusals.sh <build-dir>      (RUNS=5 and TMPDIR are honoured)
# Exits 0 when every case passes, 1 when one fails, 2 on misuse.
set -eu

if [ $# -ne 1 ]; then
  echo "usage: $0 <build-dir>" >&2
  exit 2
fi
build=$1
pack=$build/zendrel-pack
runs=${RUNS:-5}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/timing.sh
. "$here/timing.sh"
require_programs "$pack" /usr/bin/time /usr/bin/python3
make_work_folder zendrel-refusals

# A PNG picture of `side` x `side` black pixels, deflated as far as zlib goes,
# and one of 1 x 1.
/usr/bin/python3 - "$work" <<'EOF'
import struct, sys, zlib

def png(path, side):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = (b"\0" + b"\0" * (3 * side)) * side
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

png(sys.argv[1] + "/bomb.png", 4096)
png(sys.argv[1] + "/a.png", 1)
with open(sys.argv[1] + "/list.txt", "w") as out:
    out.write("a.png\n" * (64 * 1024 * 1024 // len("a.png\n")))
EOF

failed=0
# case <name> <most seconds> <pack arguments>...
case_() {
  local name=$1 most=$2 time kib line verdict
  shift 2
  time=$(timed "$work/out.spr" "$pack" -o "$work/out.spr" "$@")
  /usr/bin/time -f %M -o "$work/rss" "$pack" -o "$work/out.spr" "$@" 2>"$work/err" >/dev/null || true
  kib=$(tail -n 1 "$work/rss")
  line=$(head -n 1 "$work/err")
  verdict=PASS
  if awk -v t="$time" -v m="$most" 'BEGIN { exit !(t > m) }' || [ "$kib" -gt 65536 ]; then
    verdict=FAIL
    failed=1
  fi
  printf '%s (%s bytes)\n  %8.3f s   peak RSS %d KiB   %s\n  %s\n' "$name" \
    "$(stat -c %s "$work/${name%% *}")" "$time" "$kib" "$verdict" "$line"
}

echo "median of $runs runs; work files in $work"
case_ "bomb.png as tiles of 1 x 1" 0.25 --tile 1x1 "$work/bomb.png"
case_ "list.txt naming a.png 11184810 times" 2 "@$work/list.txt"
exit $failed
