#!/usr/bin/env bash
# Builds zendrel and runs every test: with g++, then with clang++ under
# AddressSanitizer and UndefinedBehaviorSanitizer; the Debian package, the
# firmware example against the installed package and the README's example
# from a fresh clone; the browser page, compiled to WebAssembly, in
# chromium; then each fuzzer for FUZZ_SECONDS (60) and the static analysis.
# Warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
bash scripts/deps.sh web

jobs=$(nproc)

# Each build is one of CMakePresets.json's presets, in build/<preset>.
echo "== g++ build and tests (preset test)"
cmake --preset test
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs"

echo "== clang++ build with AddressSanitizer and UndefinedBehaviorSanitizer, and tests (preset asan)"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== every program under memory limits and with one thread"
bash tests/limits.sh build/test

echo "== the Debian package, with the browser page (preset web)"
JOBS=$jobs bash scripts/web.sh >/dev/null
bash tests/package.sh build/test build/web/page

echo "== a firmware project against the installed package"
bash tests/firmware.sh build/test

echo "== the README's example, from a fresh clone"
bash tests/example.sh

echo "== the browser page in chromium, against the programs (preset web)"
JOBS=$jobs bash tests/web.sh build/test

echo "== fuzzing, ${FUZZ_SECONDS:-60} seconds per fuzzer (preset fuzz)"
bash fuzz/run.sh "${FUZZ_SECONDS:-60}"

echo "== static analysis"
bash scripts/lint.sh build/test build/fuzz
