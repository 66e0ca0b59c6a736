#!/usr/bin/env bash
# random-trees --unlabelled as a whole process against the sampler on GMP's numbers with the
# library writer and nothing else (unlabelled-floor gmp), at sizes up to and beyond what 128 bits
# hold (84 vertices), and its time per vertex against n = 84. Best of 3 wall times.
# usage: bench/plugin-programs/unlabelled-bench.sh [BUILD_DIR] [COUNT]
# (the build needs -DQUENLOR_BENCH=ON for the floor)
set -euo pipefail
build=${1:-build}
count=${2:-200000}
program="$build/workspace/Plugins/Gener/random-trees"
floor="$build/bench/plugin-programs/unlabelled-floor"
for p in "$program" "$floor"; do
  [ -x "$p" ] || { echo "no $p: build first (with -DQUENLOR_BENCH=ON)" >&2; exit 1; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
. "$(dirname "$0")/best-of-three.sh"
rate() { awk -v c="$count" -v ms="$1" 'BEGIN { printf "%.0f", c / (ms > 0 ? ms : 1) }'; }

# Per vertex: microseconds of wall time per tree, over n; the last column is that against n = 84,
# the largest size on 128-bit numbers (past it the counts take 3 to 13 64-bit words).
per_vertex() { awk -v ms="$1" -v c="$count" -v n="$2" 'BEGIN { printf "%.2f", ms * 1000 / c / n * 1000 }'; }
echo "| n | random-trees | ns per vertex | GMP floor | ours / GMP | per vertex / n = 84 |"
echo "| --- | --- | --- | --- | --- | --- |"
base=""
for n in 22 42 43 60 80 84 85 100 120 160 200; do
  ours=$(best_ms "$out/r.drg" "$program" --unlabelled --seed 1 --count "$count" "$out/r.drg" "$n" "$n" 1)
  gmp=$(best_ms "$out/g.drg" "$floor" gmp "$out/g.drg" "$n" "$count")
  pv=$(per_vertex "$ours" "$n")
  [ "$n" -eq 84 ] && base=$pv
  ratio=""
  [ -n "$base" ] && ratio=$(awk -v a="$pv" -v b="$base" 'BEGIN { printf "%.2f", a / b }')
  echo "| $n | $(rate "$ours") k trees/s | $pv | $(rate "$gmp") k trees/s |" \
    "$(awk -v a="$gmp" -v b="$ours" 'BEGIN { printf "%.2f", b / a }') | $ratio |"
done
