#!/usr/bin/env bash
# quenlor-cli census against nauty-gentreeg piped into census-pipeline (a small C++ program
# computing the same five columns) and against census-floor (the census's enumerator with the
# five columns in one pass over each parent array, the least an in-process census costs), on the
# same orders, in one run; then the census's scaling over 1, 2, 4 and all cores with --part
# shards, and from it the time for all trees of 31 vertices on 15 cores. The histograms of all
# three are compared before any time is printed.
# usage: bench/census/census-bench.sh [BUILD_DIR] [N1 N2]   (default build 10 24; configure with
#        -DQUENLOR_BENCH=ON)
set -euo pipefail
build=${1:-build}
lo=${2:-10}
hi=${3:-24}
cli=$build/cli/quenlor-cli
pipeline=$build/bench/census/census-pipeline
floor=$build/bench/census/census-floor
for p in "$cli" "$pipeline" "$floor"; do [ -x "$p" ] || { echo "no $p: build with -DQUENLOR_BENCH=ON" >&2; exit 1; }; done
command -v nauty-gentreeg > /dev/null || { echo "nauty-gentreeg missing (Debian package nauty)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
columns=diameter,leaves,max_degree,wiener_index,independence_number

# Wall, user and system seconds of a command (a pipeline counts both of its processes).
measure() {
  local TIMEFORMAT='%R %U %S'
  { time "$@" > /dev/null 2>&1; } 2>&1
}
cpu() { awk '{ printf "%.3f", $2 + $3 }' <<< "$1"; }
wall() { awk '{ printf "%.3f", $1 }' <<< "$1"; }

ours=$(measure "$cli" census "$lo" "$hi" --columns "$columns" --threads 1 --out "$work/ours.json")
theirs=$(measure sh -c "nauty-gentreeg -q $lo:$hi | '$pipeline' > '$work/theirs.txt'")
least=$(measure sh -c "'$floor' $lo $hi > '$work/floor.txt'")
/usr/bin/python3 - "$work/ours.json" "$work/theirs.txt" "$work/floor.txt" <<'PY' || { echo "the runs disagree" >&2; exit 1; }
import json, sys
ours = json.load(open(sys.argv[1]))
for path in sys.argv[2:]:
    theirs = {}
    for line in open(path):
        n, column, *cells = line.split()
        theirs[(int(n), column)] = [[int(x) for x in c.split(":")] for c in cells]
    for order in ours["orders"]:
        for column, tally in order["columns"].items():
            assert tally["histogram"] == theirs[(order["order"], column)], (path, order["order"], column)
PY
trees=$(/usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["manifest"]["total_trees"])' "$work/ours.json")
rate() { awk -v t="$trees" -v s="$1" 'BEGIN { printf "%.2f", t / s / 1e6 }'; }
echo "Census of orders $lo..$hi ($trees trees), columns $columns"
echo
echo "| run | wall s | CPU s | M trees per CPU second |"
echo "| --- | --- | --- | --- |"
echo "| quenlor-cli census --threads 1 | $(wall "$ours") | $(cpu "$ours") | $(rate "$(cpu "$ours")") |"
echo "| nauty-gentreeg -q $lo:$hi \| census-pipeline | $(wall "$theirs") | $(cpu "$theirs") | $(rate "$(cpu "$theirs")") |"
echo "| census-floor (enumerator and one pass per tree) | $(wall "$least") | $(cpu "$least") | $(rate "$(cpu "$least")") |"
awk -v a="$(cpu "$theirs")" -v b="$(cpu "$ours")" -v f="$(cpu "$least")" \
  'BEGIN { printf "\nper core, the census is %.2fx as fast as the pipeline; the floor is %.1fx\n\n", a / b, a / f }'

# Scaling: k processes, each a --part r/k shard on one thread, then merged.
cores=$(nproc)
echo "| shards (one thread each) | wall s | M trees/s | speed-up |"
echo "| --- | --- | --- | --- |"
one=""
best_rate=""
for k in 1 2 4 "$cores"; do
  start=$(date +%s%N)
  for r in $(seq 1 "$k"); do
    "$cli" census "$lo" "$hi" --columns "$columns" --threads 1 --part "$r/$k" --out "$work/part-$r.json" &
  done
  wait
  "$cli" census-merge "$work/merged.json" $(for r in $(seq 1 "$k"); do echo "$work/part-$r.json"; done)
  seconds=$(awk -v s="$start" -v e="$(date +%s%N)" 'BEGIN { printf "%.3f", (e - s) / 1e9 }')
  [ -n "$one" ] || one=$seconds
  echo "| $k | $seconds | $(rate "$seconds") | $(awk -v a="$one" -v b="$seconds" 'BEGIN { printf "%.2f", a / b }') |"
  rm -f "$work"/part-*.json
done

# All trees of 31 vertices on 15 shards: each shard walks every tree (the enumeration) and
# measures a fifteenth of them. Both costs per tree are taken from the single-thread run above,
# split by the enumeration's own time (all-trees --count-only), and grown with the order.
count_only=$build/workspace/Plugins/Gener/all-trees
if [ -x "$count_only" ]; then
  enumerate=$(measure "$count_only" --count-only "$work/none.drg" "$lo" "$hi" 1)
  /usr/bin/python3 - "$(cpu "$ours")" "$(cpu "$enumerate")" "$trees" "$lo" "$hi" <<'PY'
import sys
total, walk, trees, lo, hi = float(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
counts = {n: c for n, c in enumerate([1, 1, 1, 1, 2, 3, 6, 11, 23, 47, 106, 235, 551, 1301, 3159, 7741, 19320, 48629,
    123867, 317955, 823065, 2144505, 5623756, 14828074, 39299897, 104636890, 279793450, 751065460, 2023443032,
    5469566585, 14830871802, 40330829030])}
mean_order = sum(n * counts[n] for n in range(lo, hi + 1)) / trees
walk_per_tree = walk / trees                             # constant amortised time per tree
measure_per_tree = (total - walk) / trees * 31 / mean_order  # linear in the order
big = counts[31]
seconds = big * walk_per_tree + big / 15 * measure_per_tree
print(f"\nAll {big:,} trees of 31 vertices on 15 cores (15 shards): about {seconds / 3600:.2f} h "
      f"({walk_per_tree * 1e9:.0f} ns a tree to walk, {measure_per_tree * 1e9:.0f} ns to measure at order 31)")
PY
fi
