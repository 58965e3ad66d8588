#!/usr/bin/env bash
# Runs scripts/example.sh, the first command of the README, in a fresh clone
# of this repository (its committed files only), as a new user would, and
# checks that it ends well and leaves both image files and the sheet.
# usage: tests/example.sh
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

git clone -q "$source_dir" "$work/clone"
bash "$work/clone/scripts/example.sh" >"$work/example.log" 2>&1 || { cat "$work/example.log"; exit 1; }
for file in demo.s16 demo-555.s16 demo-sheet.png; do
  test -s "$work/clone/build/release/$file" || { echo "example left no $file"; exit 1; }
done
tail -n 5 "$work/example.log" | head -n 1 | grep -q "^Files: " || { echo "example ends unexpectedly"; exit 1; }
cmake --install "$work/clone/build/release" --prefix "$work/installed" >/dev/null
test -x "$work/installed/bin/zendrel-pack"
echo "example: runs from a fresh clone, and cmake --install works right after it"
