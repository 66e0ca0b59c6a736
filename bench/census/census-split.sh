#!/usr/bin/env bash
# How the census's threads and shards divide the work: --threads T on one process, and M --part
# shards run side by side, each against one single-threaded run of the same census, in one run
# of this script; then the walk each of 1000 shards repeats. CPU is user + system time.
# On a shared machine the wall-clock speed-up depends on what else runs (the load average is
# printed); the CPU ratios do not, apart from contention for the cores' caches.
# usage: bench/census/census-split.sh [BUILD_DIR] [ORDERS...]   (default build 24 26)
set -euo pipefail
build=${1:-build}
shift || true
orders=("$@")
[ ${#orders[@]} -gt 0 ] || orders=(24 26)
cli=$build/cli/quenlor-cli
pieces=$build/bench/census/census-pieces
for p in "$cli" "$pieces"; do [ -x "$p" ] || { echo "no $p: build with -DQUENLOR_BENCH=ON" >&2; exit 1; }; done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
columns=diameter,leaves,max_degree,wiener_index,independence_number
cores=$(nproc)
load() { cut -d' ' -f1-3 /proc/loadavg; }
# "wall cpu" of a command, cpu counting its children.
measure() {
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" > /dev/null 2>&1
  awk '{ printf "%.2f %.2f\n", $1, $2 + $3 }' "$work/time"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "load average at the start: $(load) on $cores cores"
for n in "${orders[@]}"; do
  echo
  echo "Order $n, columns $columns"
  echo
  echo "| run | wall s | CPU s | speed-up | CPU against one thread |"
  echo "| --- | --- | --- | --- | --- |"
  read -r wall1 cpu1 < <(measure taskset -c 0 "$cli" census "$n" "$n" --columns "$columns" --threads 1 --out "$work/one.json")
  echo "| --threads 1 | $wall1 | $cpu1 | 1.00 | 1.00 |"
  for t in 2 4 8 15; do
    [ "$t" -le "$cores" ] || continue
    read -r wall cpu < <(measure taskset -c "0-$((t - 1))" "$cli" census "$n" "$n" --columns "$columns" --threads "$t" \
      --out "$work/t.json")
    /usr/bin/python3 -c 'import json, sys; a, b = (json.load(open(f))["orders"] for f in sys.argv[1:]); sys.exit(a != b)' \
      "$work/one.json" "$work/t.json" || { echo "--threads $t counted otherwise" >&2; exit 1; }
    echo "| --threads $t | $wall | $cpu | $(ratio "$wall1" "$wall") | $(ratio "$cpu" "$cpu1") |"
  done
  for m in 4 16 64; do
    read -r wall cpu < <(measure bash -c "seq 1 $m | xargs -P $cores -I R '$cli' census $n $n --columns $columns \
      --threads 1 --part R/$m --out '$work/part-R.json'")
    "$cli" census-merge "$work/merged.json" "$work"/part-*.json
    /usr/bin/python3 -c 'import json, sys; a, b = (json.load(open(f))["orders"] for f in sys.argv[1:]); sys.exit(a != b)' \
      "$work/one.json" "$work/merged.json" || { echo "$m shards counted otherwise" >&2; exit 1; }
    rm -f "$work"/part-*.json
    echo "| $m --part shards, $cores at a time | $wall | $cpu | $(ratio "$wall1" "$wall") | $(ratio "$cpu" "$cpu1") |"
  done
  echo
  "$pieces" "$n" 1 4 16 64 1000
done
echo
echo "load average at the end: $(load)"
