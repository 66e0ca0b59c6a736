#!/usr/bin/env bash
# quenlor-cli census against nauty-gentreeg piped into census-pipeline (a small C++ program
# computing the same five columns) and against census-floor (the census's enumerator with the
# five columns in one full pass over each parent array), on the same orders, in one run; then the
# census's scaling over 1, 2, 4 and all cores with --part shards, and from a fifteenth shard the
# time for all trees of 31 vertices on 15 cores. The histograms of all three are compared before
# any time is printed.
#
# Single-thread runs are pinned to one core (CORE, default 1) and the best of ROUNDS (default 3)
# is kept; shard k of a scaling run is pinned to core k - 1. On a shared machine compare the CPU
# seconds and the ratios, which are measured side by side; the load average is printed.
# usage: bench/census/census-bench.sh [BUILD_DIR] [N1 N2]   (default build 10 24; configure with
#        -DQUENLOR_BENCH=ON)
set -euo pipefail
build=${1:-build}
lo=${2:-10}
hi=${3:-24}
core=${CORE:-1}
rounds=${ROUNDS:-3}
cli=$build/cli/quenlor-cli
pipeline=$build/bench/census/census-pipeline
floor=$build/bench/census/census-floor
walker=$build/workspace/Plugins/Gener/all-trees
for p in "$cli" "$pipeline" "$floor" "$walker"; do
  [ -x "$p" ] || { echo "no $p: build with -DQUENLOR_BENCH=ON" >&2; exit 1; }
done
command -v nauty-gentreeg > /dev/null || { echo "nauty-gentreeg missing (Debian package nauty)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
columns=diameter,leaves,max_degree,wiener_index,independence_number

# "wall user+system" seconds of a command (a pipeline counts both of its processes).
measure() {
  local TIMEFORMAT='%R %U %S'
  { time "$@" > /dev/null 2>&1; } 2>&1 | awk '{ printf "%.3f %.3f", $1, $2 + $3 }'
}
# The best of the rounds, by CPU seconds.
best() {
  local kept="" t
  for _ in $(seq "$rounds"); do
    t=$(measure "$@")
    if [ -z "$kept" ] || awk -v a="$t" -v b="$kept" 'BEGIN { split(a, x, " "); split(b, y, " "); exit !(x[2] < y[2]) }'; then
      kept=$t
    fi
  done
  echo "$kept"
}
wall() { awk '{ print $1 }' <<< "$1"; }
cpu() { awk '{ print $2 }' <<< "$1"; }
pinned() { taskset -c "$core" "$@"; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

echo "load average at the start: $(load)"
ours=$(best pinned "$cli" census "$lo" "$hi" --columns "$columns" --threads 1 --out "$work/ours.json")
theirs=$(best pinned sh -c "nauty-gentreeg -q $lo:$hi | '$pipeline' > '$work/theirs.txt'")
least=$(best pinned sh -c "'$floor' $lo $hi > '$work/floor.txt'")
walk=$(best pinned "$walker" --count-only "$work/none.drg" "$lo" "$hi" 1)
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
echo "Census of orders $lo..$hi ($trees trees), columns $columns; one core, best of $rounds"
echo
echo "| run | wall s | CPU s | M trees per CPU second |"
echo "| --- | --- | --- | --- |"
echo "| quenlor-cli census --threads 1 | $(wall "$ours") | $(cpu "$ours") | $(rate "$(cpu "$ours")") |"
echo "| nauty-gentreeg -q $lo:$hi \| census-pipeline | $(wall "$theirs") | $(cpu "$theirs") | $(rate "$(cpu "$theirs")") |"
echo "| census-floor (enumerator and one full pass per tree) | $(wall "$least") | $(cpu "$least") | $(rate "$(cpu "$least")") |"
echo "| all-trees --count-only (the enumerator alone) | $(wall "$walk") | $(cpu "$walk") | $(rate "$(cpu "$walk")") |"
awk -v a="$(cpu "$theirs")" -v b="$(cpu "$ours")" -v f="$(cpu "$least")" \
  'BEGIN { printf "\nper core, the census is %.2fx as fast as the pipeline and %.2fx as fast as the floor (the floor: %.2fx the pipeline)\n\n", a / b, f / b, a / f }'

# Scaling: k processes, each a --part r/k shard on one thread pinned to its own core, merged. The
# wall time depends on what else the machine runs; the CPU seconds of the slowest shard are what
# the wall time would be with the k cores to itself.
cores=$(nproc)
echo "| shards (one thread each, own core) | wall s (best of $rounds) | speed-up | CPU s of the slowest shard | speed-up by CPU |"
echo "| --- | --- | --- | --- | --- |"
one=""
one_cpu=""
shards() {
  local k=$1 r
  for r in $(seq 1 "$k"); do
    taskset -c $(((r - 1) % cores)) /usr/bin/time -f "%U %S" -o "$work/time-$r" \
      "$cli" census "$lo" "$hi" --columns "$columns" --threads 1 --part "$r/$k" --out "$work/part-$r.json" &
  done
  wait
  "$cli" census-merge "$work/merged.json" $(for r in $(seq 1 "$k"); do echo "$work/part-$r.json"; done)
}
for k in 1 2 4 "$cores"; do
  seconds=""
  slowest=""
  for _ in $(seq "$rounds"); do
    t=$(wall "$(measure shards "$k")")
    if [ -z "$seconds" ] || awk -v a="$t" -v b="$seconds" 'BEGIN { exit !(a < b) }'; then seconds=$t; fi
    c=$(cat "$work"/time-* | awk '{ s = $1 + $2; if (s > m) m = s } END { printf "%.3f", m }')
    if [ -z "$slowest" ] || awk -v a="$c" -v b="$slowest" 'BEGIN { exit !(a < b) }'; then slowest=$c; fi
    rm -f "$work"/part-*.json "$work"/time-*
  done
  [ -n "$one" ] || { one=$seconds; one_cpu=$slowest; }
  echo "| $k | $seconds | $(awk -v a="$one" -v b="$seconds" 'BEGIN { printf "%.2f", a / b }') | $slowest |" \
    "$(awk -v a="$one_cpu" -v b="$slowest" 'BEGIN { printf "%.2f", a / b }') |"
done
echo
echo "load average at the end: $(load)"

# All trees of 31 vertices on 15 shards: each shard walks every tree (the enumeration) and
# measures every fifteenth. Both costs per tree come from pinned runs on these orders: the walk
# from all-trees --count-only, the measuring from the CPU time of a 1/15 shard less its walk,
# grown linearly with the order (each measured tree takes over less of its walk than a neighbour
# would, and the root path it finishes grows with the height).
fifteenth=$(best pinned "$cli" census "$lo" "$hi" --columns "$columns" --threads 1 --part 1/15 --out "$work/p15.json")
/usr/bin/python3 - "$(cpu "$fifteenth")" "$(cpu "$walk")" "$trees" "$lo" "$hi" <<'PY'
import sys
shard, walk, trees, lo, hi = float(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
counts = {n: c for n, c in enumerate([1, 1, 1, 1, 2, 3, 6, 11, 23, 47, 106, 235, 551, 1301, 3159, 7741, 19320, 48629,
    123867, 317955, 823065, 2144505, 5623756, 14828074, 39299897, 104636890, 279793450, 751065460, 2023443032,
    5469566585, 14830871802, 40330829030])}
mean_order = sum(n * counts[n] for n in range(lo, hi + 1)) / trees
walk_per_tree = walk / trees  # constant amortised time per tree
measure_per_tree = max(shard - walk, 0) / (trees / 15) * 31 / mean_order
big = counts[31]
seconds = big * walk_per_tree + big / 15 * measure_per_tree
print(f"\nAll {big:,} trees of 31 vertices on 15 cores (15 shards): about {seconds / 3600:.2f} h "
      f"({walk_per_tree * 1e9:.0f} ns a tree to walk, {measure_per_tree * 1e9:.0f} ns to measure one of a "
      f"fifteenth at order 31; a 1/15 shard of {lo}..{hi} took {shard:.2f} CPU s)")
PY
