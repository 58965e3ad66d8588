#!/usr/bin/env bash
# Times the browser page against the native programs, in Debian's chromium:
# the time to the first contact sheet of a sprite file of 65535 images of
# 16 x 16 (from choosing the file to the sheet on the canvas, against
# zendrel-view writing the sheet), and zendrel-pack of the 4096 x 4096
# photo-like picture without dither and with Floyd-Steinberg (in the page's
# worker, against the native program), with the page's module with threads
# and without. Medians of RUNS (3) runs. The goal is the page within 2 x the
# native program.
#
# usage: bench/web.sh <build-dir> [<page-dir>]   (a benchmark build, and the
#        web preset's page, build/web/page by default; see docs/web.md)
set -eu

if [ $# -lt 1 ]; then
  echo "usage: $0 <build-dir> [<page-dir>]" >&2
  exit 2
fi
build=$1
page=${2:-build/web/page}
runs=${RUNS:-3}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/timing.sh
. "$here/timing.sh"
require_programs "$build/zendrel-view" "$build/zendrel-pack" "$build/bench/zendrel_make_sprite" \
  "$build/bench/zendrel_make_pictures"
if [ ! -f "$page/zendrel.wasm" ]; then
  echo "Missing page: $page (build it with the web preset, see docs/web.md)" >&2
  exit 2
fi
make_work_folder zendrel-web

"$build/bench/zendrel_make_sprite" "$work/tiles.spr" 65535 16 16
"$build/bench/zendrel_make_pictures" "$work" >/dev/null
echo "median of $runs runs; native programs of $build, the page of $page"
printf 'native: first sheet of tiles.spr: %s s\n' \
  "$(timed "$work/sheet.png" "$build/zendrel-view" "$work/tiles.spr" "$work/sheet.png")"
for dither in none floyd-steinberg; do
  printf 'native: pack photo.png --dither %s: %s s\n' "$dither" \
    "$(timed "$work/out.spr" "$build/zendrel-pack" -q -o "$work/out.spr" --dither "$dither" "$work/photo.png")"
done
RUNS=$runs node "$here/web.mjs" "$page" "$work/tiles.spr" "$work/photo.png" | sed 's/^/page:   /'
