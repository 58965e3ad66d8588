#!/usr/bin/env bash
# Builds zendrel and runs every test: with g++, then with clang++ under
# AddressSanitizer and UndefinedBehaviorSanitizer; the Debian package, the
# firmware example against the installed package and the README's example
# from a fresh clone; then each fuzzer for FUZZ_SECONDS (60) and the static
# analysis. Warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test

jobs=$(nproc)

echo "== g++ build and tests"
CC=gcc CXX=g++ cmake -S . -B build/gcc -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENDREL_WERROR=ON \
  -DBUILD_TESTING=ON
cmake --build build/gcc -j "$jobs"
ctest --test-dir build/gcc --output-on-failure -j "$jobs"

echo "== clang++ build with AddressSanitizer and UndefinedBehaviorSanitizer, and tests"
CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZENDREL_SANITIZE=ON \
  -DZENDREL_WERROR=ON -DZENDREL_BENCHMARKS=OFF -DBUILD_TESTING=ON
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$jobs"

echo "== the Debian package"
bash tests/package.sh build/gcc

echo "== a firmware project against the installed package"
bash tests/firmware.sh build/gcc

echo "== the README's example, from a fresh clone"
bash tests/example.sh

echo "== fuzzing, ${FUZZ_SECONDS:-60} seconds per fuzzer"
bash fuzz/run.sh build/fuzz "${FUZZ_SECONDS:-60}"

echo "== static analysis"
bash scripts/lint.sh build/gcc build/fuzz
