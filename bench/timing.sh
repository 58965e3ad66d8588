# shellcheck shell=bash
# Shared by the timing scripts in bench/ (sourced, not run): the check for
# the programs they time, a work folder removed when the script ends, and
# wall times of runs. `runs` must be set before `timed` is called.

# Exits with status 2 and a line naming the first program that is missing.
require_programs() {
  local program
  for program; do
    if [ ! -x "$program" ]; then
      echo "Missing program: $program (build with ZENDREL_BENCHMARKS=ON)" >&2
      exit 2
    fi
  done
}

# Sets `work` to a new folder named after the script, removed at its end.
make_work_folder() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/$1-XXXXXX")
  trap 'rm -rf "$work"' EXIT
  trap 'exit 130' INT TERM
}

# Wall time of one run of the command, in seconds; its output is thrown away.
seconds() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.4f\n", ns / 1e9 }'
}

# The middle value of the numbers on standard input.
median() {
  sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# peak_kib <file> <command>...: the peak resident set of one run of the
# command, in KiB, after removing the file it writes.
peak_kib() {
  rm -f "$1"
  shift
  /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null
  cat "$work/rss"
}

# The least of the numbers on standard input.
least() {
  sort -n | head -n 1
}

# timed <file> <command>...: the median time of `runs` runs of the command,
# each after removing the file it writes; with STATISTIC=least, the least.
timed() {
  local file=$1 i times=()
  shift
  for ((i = 0; i < ${runs:?}; i++)); do
    rm -f "$file"
    times+=("$(seconds "$@")")
  done
  printf '%s\n' "${times[@]}" | "${STATISTIC:-median}"
}
