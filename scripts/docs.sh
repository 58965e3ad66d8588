#!/usr/bin/env bash
# Draws the README's pictures again with the built programs, from the bundled
# examples: docs/demo-sheet.png and docs/demo-labels.png (the contact sheet
# of examples/demo.spr, without and with labels),
# docs/gradient-<dither>.png (examples/gradient.png packed with each dither,
# seen through zendrel-view) and docs/palette.png (the palette swatch).
# usage: scripts/docs.sh   (builds CMakePresets.json's preset release, in build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/zendrel-view" examples/demo.spr docs/demo-sheet.png --scale 2 >/dev/null
"$build/zendrel-view" examples/demo.spr docs/demo-labels.png --scale 2 --labels >/dev/null
for dither in none floyd-steinberg ordered; do
  "$build/zendrel-pack" -q --dither "$dither" -o "$work/$dither.spr" examples/gradient.png
  "$build/zendrel-view" "$work/$dither.spr" "docs/gradient-$dither.png" --scale 2 >/dev/null
done
"$build/zendrel-view" --palette docs/palette.png >/dev/null
echo "drawn: docs/demo-sheet.png docs/gradient-*.png docs/palette.png"
