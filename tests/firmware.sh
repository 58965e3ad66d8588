#!/usr/bin/env bash
# Installs zendrel from a configured build directory into a temporary prefix,
# then builds and tests examples/firmware against it exactly as a user's
# firmware project would, and checks that changing a picture makes the image
# file again. Exits non-zero on the first failure.
# usage: tests/firmware.sh <build-dir>
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$1" --prefix "$work/prefix" >/dev/null
cp -r "$source_dir/examples/firmware" "$work/project"
cmake -S "$work/project" -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/build" >/dev/null
ctest --test-dir "$work/build" --output-on-failure >/dev/null

touch "$work/project/art/heart.png"
cmake --build "$work/build" >"$work/rebuild.log"
grep -q "Packing" "$work/rebuild.log" || { echo "a changed picture was not packed again"; exit 1; }
ctest --test-dir "$work/build" --output-on-failure >/dev/null
echo "firmware: the installed package builds the example, which reads its embedded images back"
