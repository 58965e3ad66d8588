#!/usr/bin/env bash
# Builds zendrel, zendrel-view and zendrel-pack (no tests, no benchmarks) into
# build/release, converts the bundled sprite file examples/demo.spr in both
# encodings, shows the table of the result and draws its contact sheet.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh build
out=build/release

echo "Building zendrel, zendrel-view and zendrel-pack into $out (log: $out/build.log) ..."
mkdir -p "$out"
{
  cmake --preset release
  cmake --build --preset release -j "$(nproc)"
} >"$out/build.log" 2>&1 || { cat "$out/build.log"; exit 1; }

echo
"$out/zendrel" examples/demo.spr "$out/demo.s16"
"$out/zendrel" examples/demo.spr "$out/demo-555.s16" 555 | tail -n 1 | sed "s/^/In 555: /"
echo
"$out/zendrel-view" "$out/demo.s16" "$out/demo-sheet.png" --scale 2 --labels
echo
echo "Files: $out/demo.s16, $out/demo-555.s16 and $out/demo-sheet.png, from examples/demo.spr"
echo "Next:  $out/zendrel-view $out/demo-555.s16 $out/demo-555-as-565.png --as 565 --scale 2"
echo "       draws the 555 file as a 565 display would show it: compare it with demo-sheet.png"
echo "Tests: scripts/test.sh"
if [ -f build/web/page/zendrel.wasm ]; then
  echo "Page:  python3 -m http.server --bind 127.0.0.1 --directory build/web/page 8000  (then open http://127.0.0.1:8000/)"
else
  echo "Page:  scripts/web.sh builds the same programs as a page for the browser (docs/web.md)"
fi
