#!/usr/bin/env bash
# random-trees as a whole process against random-trees-baseline (Prüfer sequences decoded and
# written, nothing else), at the same sizes and about 10^8 vertices per run; and the rate of
# --unlabelled at 22 vertices.
# usage: bench/plugin-programs/random-trees-bench.sh [BUILD_DIR] [OUT_DIR]   (best of 3 runs;
# the build needs -DQUENLOR_BENCH=ON for the baseline)
set -euo pipefail
build=${1:-build}
out=${2:-/tmp/quenlor-bench}
program="$build/workspace/Plugins/Gener/random-trees"
baseline="$build/bench/plugin-programs/random-trees-baseline"
for p in "$program" "$baseline"; do
  [ -x "$p" ] || { echo "no $p: build first (with -DQUENLOR_BENCH=ON)" >&2; exit 1; }
done
mkdir -p "$out"

. "$(dirname "$0")/best-of-three.sh"
rate() { awk -v c="$1" -v ms="$2" 'BEGIN { printf "%.0f", c / (ms / 1000) }'; }

echo "| n | trees | random-trees | baseline | ratio of rates |"
echo "| --- | --- | --- | --- | --- |"
for n in 10 100 1000 100000; do
  count=$((10000000 / n))
  ours=$(best_ms "$out/r.drg" "$program" --seed 1 --count "$count" "$out/r.drg" "$n" "$n" 1)
  floor=$(best_ms "$out/b.drg" "$baseline" "$out/b.drg" "$n" "$count")
  echo "| $n | $count | $(rate "$count" "$ours") trees/s | $(rate "$count" "$floor") trees/s |" \
    "$(awk -v a="$floor" -v b="$ours" 'BEGIN { printf "%.2f", a / b }') |"
done
count=1000000
ms=$(best_ms "$out/u.drg" "$program" --unlabelled --seed 1 --count "$count" "$out/u.drg" 22 22 1)
echo
echo "random-trees --unlabelled, n = 22: $count trees in ${ms} ms, $(rate "$count" "$ms") trees/s"
