#!/usr/bin/env bash
# Builds zendrel and converts the bundled example sprite file in both
# encodings, into build/release/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENDREL_BENCHMARKS=OFF
cmake --build build/release -j "$(nproc)" --target zendrel
build/release/zendrel examples/demo.spr build/release/demo.s16
build/release/zendrel examples/demo.spr build/release/demo-555.s16 555
ls -l examples/demo.spr build/release/demo.s16 build/release/demo-555.s16
