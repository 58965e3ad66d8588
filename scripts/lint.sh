#!/usr/bin/env bash
# Static analysis: clang-tidy with the checks in .clang-tidy, and cppcheck, over
# every source file of a configured build (default build/test) and, given a
# second build configured with the fuzzers, over the fuzzers. Any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
fuzz_build=${2:-}

# Runs clang-tidy over the files of one compile database that match a pattern.
tidy() {
  run-clang-tidy -quiet -p "$1" -j "$(nproc)" "^$(pwd)/$2" > "$1/clang-tidy.log" 2>&1 ||
    { grep -E "(warning|error):" "$1/clang-tidy.log"; exit 1; }
}

echo "== clang-tidy"
tidy "$build" "(base|io|colour|formats|png|app|view|pack|web|tests|bench|examples)/"
[ -z "$fuzz_build" ] || tidy "$fuzz_build" "fuzz/"

# Runs cppcheck over the files of one compile database, with extra options;
# not over the sources the build makes (a table of 262,144 numbers takes it
# minutes).
check() {
  cppcheck --project="$1/compile_commands.json" -i "$1" --library=googletest \
    --enable=warning,performance,portability,style --inline-suppr \
    --suppress=missingIncludeSystem --suppress=useStlAlgorithm --error-exitcode=1 -q \
    --suppress='cstyleCast:include/zendrel/*' "${@:2}"  # C99, built as C++ too
}

echo "== cppcheck"
check "$build"
[ -z "$fuzz_build" ] || check "$fuzz_build" --file-filter="fuzz/*"
echo "static analysis: clean"
