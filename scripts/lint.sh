#!/usr/bin/env bash
# Static analysis: clang-tidy with the checks in .clang-tidy, and cppcheck, over
# every source file of a configured build (default build/gcc). Any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/gcc}

echo "== clang-tidy"
run-clang-tidy -quiet -p "$build" -j "$(nproc)" "^$(pwd)/(app|colour|formats|tests|view|bench|examples)/" \
  > "$build/clang-tidy.log" 2>&1 || { grep -E "(warning|error):" "$build/clang-tidy.log"; exit 1; }

echo "== cppcheck"
cppcheck --project="$build/compile_commands.json" --library=googletest \
  --enable=warning,performance,portability,style --inline-suppr \
  --suppress=missingIncludeSystem --suppress=useStlAlgorithm --error-exitcode=1 -q
echo "static analysis: clean"
