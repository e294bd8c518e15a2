#!/usr/bin/env bash
# merge_corpora.sh BUILD_DIR [NAME...]: takes into each seed corpus
# (fuzz/corpus/NAME/) the inputs of the working corpus that run_fuzzers.sh grew
# in BUILD_DIR/fuzz-corpus/NAME/ which reach code that no seed reaches, the
# smallest first (libFuzzer's -merge=1 on edges alone, not on how often each
# is taken, which would keep ten times as many): the seeds already there stay
# as they are, and an input slower than a second is left out, so that the
# replay stays quick.
# Without NAME, every target that was built and has a working corpus.
set -euo pipefail
build=$(cd "${1:?build dir}" && pwd)
shift
here=$(cd "$(dirname "$0")" && pwd)
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for program in "$build"/fuzz_*; do
    name=${program##*/fuzz_}
    [ -x "$program" ] && [ -d "$build/fuzz-corpus/$name" ] && names+=("$name")
  done
fi
for name in "${names[@]}"; do
  seeds="$here/corpus/$name"
  before=$(find "$seeds" -type f | wc -l)
  # The merge's own record, for resuming after an input that crashed or took
  # too long; one left by an earlier merge would make this one resume it.
  control="$build/fuzz-merge-$name.control"
  rm -f "$control"
  "$build/fuzz_$name" -merge=1 -use_counters=0 -timeout=1 -rss_limit_mb=2048 -merge_control_file="$control" \
      "$seeds" "$build/fuzz-corpus/$name" >"$build/fuzz-merge-$name.log" 2>&1 ||
    { echo "merge_corpora.sh: the merge of $name failed, see $build/fuzz-merge-$name.log" >&2; exit 1; }
  rm -f "$control"
  printf '%-12s %5d seeds, %5d taken from %s\n' "$name" "$before" \
      "$(( $(find "$seeds" -type f | wc -l) - before ))" "$build/fuzz-corpus/$name"
done
