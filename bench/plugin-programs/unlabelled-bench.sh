#!/usr/bin/env bash
# random-trees --unlabelled as a whole process against its floor, the sampler on 128-bit numbers
# and the library writer with nothing else (unlabelled-floor), and against the same on GMP's
# numbers, at sizes up to and beyond what 128 bits hold (84 vertices). Best of 3 wall times.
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

echo "| n | random-trees | 128-bit floor | GMP | ours / 128-bit |"
echo "| --- | --- | --- | --- | --- |"
for n in 22 42 43 60 80 84 85 100; do
  ours=$(best_ms "$out/r.drg" "$program" --unlabelled --seed 1 --count "$count" "$out/r.drg" "$n" "$n" 1)
  gmp=$(best_ms "$out/g.drg" "$floor" gmp "$out/g.drg" "$n" "$count")
  if [ "$n" -le 84 ]; then
    wide=$(best_ms "$out/w.drg" "$floor" int128 "$out/w.drg" "$n" "$count")
    echo "| $n | $(rate "$ours") k trees/s | $(rate "$wide") k trees/s | $(rate "$gmp") k trees/s |" \
      "$(awk -v a="$wide" -v b="$ours" 'BEGIN { printf "%.2f", a / b }') |"
  else
    echo "| $n | $(rate "$ours") k trees/s | (beyond 128 bits) | $(rate "$gmp") k trees/s | |"
  fi
done
