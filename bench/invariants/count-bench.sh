#!/usr/bin/env bash
# quenlor-cli count over all connected graphs of N vertices (nauty-geng -c N, 11,716,571 for
# N = 10) by the properties nauty-countg also has, against nauty-countg on the same keys: CPU per
# graph on one core, wall on four; networkx's rate from a sample; the hard columns; and the peak
# memory of count - over 10^5, 10^6 and 10^7 graphs of a stream.
# usage: bench/invariants/count-bench.sh [BUILD_DIR] [N] [OUT_DIR]
set -euo pipefail
build=${1:-build}
n=${2:-10}
out=${3:-/tmp/quenlor-bench}
cli="$build/cli/quenlor-cli"
[ -x "$cli" ] || { echo "no $cli: build first" >&2; exit 1; }
mkdir -p "$out"
here=$(dirname "$0")
graphs="$out/connected$n.g6"
[ -s "$graphs" ] || nauty-geng -cq "$n" > "$graphs"
count=$(wc -l < "$graphs")

ours="min_degree,max_degree,radius,diameter,girth,is_bipartite,is_eulerian,number_of_triangles"
ours="$ours,independence_number,clique_number,automorphisms,number_of_vertex_orbits"
theirs="dDzZgbETkhao"
hard="clique_number,independence_number,chromatic_number,domination_number"

# user+system seconds and peak KiB of one command, its output to a file.
measure() {  # measure OUTPUT command...
  local output=$1
  shift
  /usr/bin/time -f "%U %S %M %e" -o "$out/time.txt" "$@" < "$graphs" > "$output"
  awk '{ printf "%.2f %d %.2f\n", $1 + $2, $3, $4 }' "$out/time.txt"
}
read -r ours_cpu _ _ < <(measure "$out/ours.txt" taskset -c 0 "$cli" count - --by "$ours")
read -r theirs_cpu _ _ < <(measure "$out/theirs.txt" taskset -c 0 nauty-countg -q "--$theirs")
read -r _ _ ours_wall4 < <(measure "$out/ours4.txt" taskset -c 0-3 "$cli" count - --by "$ours")
read -r _ _ theirs_wall < <(measure "$out/theirs.txt" taskset -c 0 nauty-countg -q "--$theirs")
read -r hard_cpu _ _ < <(measure "$out/hard.txt" taskset -c 0 "$cli" count - --by "$hard")
# The same counts: countg's lines and ours name the same graphs (its girth of a forest is 0).
[ "$(tail -1 "$out/ours.txt")" = "$count graphs altogether" ] || { echo "count: $(tail -1 "$out/ours.txt")" >&2; exit 1; }
cmp -s "$out/ours.txt" "$out/ours4.txt" || { echo "four cores count otherwise" >&2; exit 1; }
[ "$(grep -c graphs "$out/ours.txt")" -eq "$(grep -c graphs "$out/theirs.txt")" ] ||
  { echo "count and countg give different numbers of lines" >&2; exit 1; }

# networkx: every k-th graph, the same properties.
step=$(( count / 2000 + 1 ))
nx_start=$(date +%s%N)
nx_graphs=$(awk -v s="$step" '(NR - 1) % s == 0' "$graphs" | taskset -c 0 /usr/bin/python3 "$here/networkx-count.py")
nx_ms=$(( ($(date +%s%N) - nx_start) / 1000000 ))

# Memory of a stream: the first 10^5, 10^6 and 10^7 graphs (as far as there are).
mem=""
for lines in 100000 1000000 10000000; do
  [ "$lines" -le "$count" ] || continue
  head -n "$lines" "$graphs" > "$out/head.g6"
  /usr/bin/time -f "%M" -o "$out/time.txt" "$cli" count - --by "$ours" < "$out/head.g6" > /dev/null
  mem="$mem $lines:$(cat "$out/time.txt")"
done
rm -f "$out/head.g6"

awk -v n="$n" -v c="$count" -v o="$ours_cpu" -v t="$theirs_cpu" -v o4="$ours_wall4" -v tw="$theirs_wall" \
    -v h="$hard_cpu" -v nx="$nx_ms" -v nxg="$nx_graphs" -v mem="$mem" 'BEGIN {
  printf "| all %d connected graphs of %d vertices | time | per graph | ratio to countg |\n", c, n
  printf "| --- | --- | --- | --- |\n"
  printf "| nauty-countg --%s, one core (CPU) | %.2f s | %.2f us | 1 |\n", "dDzZgbETkhao", t, t / c * 1e6
  printf "| quenlor-cli count - --by (the same 12 keys), one core (CPU) | %.2f s | %.2f us | %.2f |\n", o, o / c * 1e6, o / t
  printf "| quenlor-cli count, four cores (wall) | %.2f s | | countg wall (%.2f s) / ours: %.2f |\n", o4, tw, tw / o4
  printf "| networkx, the same properties (%d graphs measured, extrapolated) | %.0f s | %.0f us | %.0f |\n", nxg, nx / nxg * c / 1000, nx / nxg * 1000, (nx / nxg * c / 1000) / t
  printf "| quenlor-cli count --by clique, independence, chromatic, domination, one core | %.2f s | %.2f us | |\n", h, h / c * 1e6
  printf "\npeak memory of count - (graphs:KiB):%s\n", mem
}'
