#!/usr/bin/env bash
# run_fuzzers.sh BUILD_DIR SECONDS [SEED [JOBS]]: runs the fuzz targets side by
# side, each for SECONDS, from its seed corpus (fuzz/corpus/NAME/, never
# written to) into a working corpus in BUILD_DIR/fuzz-corpus/NAME/, at most
# JOBS at once (all of them by default), then prints one line per target:
# executions, coverage (libFuzzer's cov:) and whether it found a crash. A
# crash input is kept as BUILD_DIR/fuzz-crash/NAME-*; the script then fails.
# merge_corpora.sh takes what a long run found into the seeds.
set -uo pipefail
build=$(cd "${1:?build dir}" && pwd)
seconds=${2:-60}
# A fixed seed makes a run repeat the same inputs (CI uses one); none means a fresh one.
seed=${3:-0}
here=$(cd "$(dirname "$0")" && pwd)
# The targets: the fuzz_NAME executables that fuzz/CMakeLists.txt built.
names=()
for program in "$build"/fuzz_*; do
  [ -f "$program" ] && [ -x "$program" ] && names+=("${program##*/fuzz_}")
done
if [ ${#names[@]} -eq 0 ]; then
  echo "run_fuzzers.sh: no fuzz_NAME executable in $build" >&2
  exit 1
fi
jobs=${4:-${#names[@]}}
case "$jobs" in ''|*[!0-9]*|0) echo "run_fuzzers.sh: JOBS is a number above 0, not '$jobs'" >&2; exit 2 ;; esac
mkdir -p "$build/fuzz-crash"

# One target; its exit status goes to BUILD_DIR/fuzz-NAME.status.
fuzz_one() {
  local name=$1 work="$build/fuzz-corpus/$1" log="$build/fuzz-$1.log"
  mkdir -p "$work"
  # An input that runs longer or takes more memory than this is a crash.
  # vnt import's target is held tighter: a time zone's rule expanded by
  # libical once ran for minutes and grew without end on 300 bytes.
  case $name in
    ical_import) limits=(-timeout=3 -rss_limit_mb=512 -malloc_limit_mb=256) ;;
    *) limits=(-timeout=10 -rss_limit_mb=2048) ;;
  esac
  "$build/fuzz_$name" -max_total_time="$seconds" -seed="$seed" "${limits[@]}" \
      -print_final_stats=1 -artifact_prefix="$build/fuzz-crash/$name-" \
      "$work" "$here/corpus/$name" >"$log" 2>&1
  echo $? >"$build/fuzz-$name.status"
}

for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  fuzz_one "$name" &
done
wait

status=0
summary=()
for name in "${names[@]}"; do
  log="$build/fuzz-$name.log"
  rc=$(cat "$build/fuzz-$name.status" 2>/dev/null || echo '?')
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  if [ "$rc" = 0 ]; then result="no crash"; else result="CRASH (exit $rc, see $log)"; status=1; fi
  summary+=("$(printf '%-12s %12s executions   cov %6s   %s' "$name" "${execs:-?}" "${cov:-?}" "$result")")
  [ "$rc" = 0 ] || tail -40 "$log"
done
printf '%s\n' "${summary[@]}"
exit $status
