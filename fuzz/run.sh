#!/usr/bin/env bash
# Builds the fuzzers in build/fuzz (CMakePresets.json's preset fuzz), writes their seed corpus and
# runs each one for <seconds>. Exits non-zero on the first crash, leak, timeout or sanitizer
# report; the input that caused it is kept in build/fuzz/fuzz-artifacts/.
# Usage: fuzz/run.sh <seconds>
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: fuzz/run.sh <seconds>" >&2
  exit 2
fi
seconds=$1
cd "$(dirname "$0")/.."
build=build/fuzz

cmake --preset fuzz >/dev/null
cmake --build "$build" -j2 --target zendrel_convert_fuzzer zendrel_table_fuzzer \
  zendrel_png_fuzzer zendrel_round_trip_fuzzer zendrel_s16_fuzzer zendrel_fuzz_seeds

"$build/fuzz/zendrel_fuzz_seeds" "$build/fuzz-seeds/convert" "$build/fuzz-seeds/table" \
  "$build/fuzz-seeds/png" "$build/fuzz-seeds/s16"
mkdir -p "$build/fuzz-artifacts"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for harness in convert table png round_trip s16; do
  corpus=$build/fuzz-corpus/$harness
  seeds=$build/fuzz-seeds/$harness
  [[ $harness == round_trip ]] && seeds=$build/fuzz-seeds/convert  # sprite files, as for convert
  mkdir -p "$corpus"
  echo "== zendrel_${harness}_fuzzer for ${seconds}s"
  # New inputs go to the first directory; the seeds stay as they were written.
  "$build/fuzz/zendrel_${harness}_fuzzer" "$corpus" "$seeds" \
    -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-artifacts/$harness-"
done
