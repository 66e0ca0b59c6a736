#!/usr/bin/env bash
# quenlor-cli table's default columns over all 823,065 trees of 20 vertices on 4 cores, against
# a networkx script computing the same columns and against tree-facts started once per graph
# (both on a sample, extrapolated to the whole library; the peers get the same 4 cores).
# usage: bench/invariants/table-bench.sh [BUILD_DIR] [OUT_DIR]   (best of 3 runs)
set -euo pipefail
build=${1:-build}
out=${2:-/tmp/quenlor-bench}
cli="$build/cli/quenlor-cli"
all_trees="$build/workspace/Plugins/Gener/all-trees"
facts="$build/workspace/Plugins/Search/tree-facts"
for p in "$cli" "$all_trees" "$facts"; do [ -x "$p" ] || { echo "no $p: build first" >&2; exit 1; }; done
mkdir -p "$out"
here=$(dirname "$0")
. "$here/../plugin-programs/best-of-three.sh"

lib="$out/trees20.drg"
[ -s "$lib" ] || "$all_trees" "$lib" 20 20 1
count=823065
cores="taskset -c 0-3"

ours_ms=$(best_ms "$out/table.tsv" sh -c "$cores '$cli' table '$lib' > '$out/table.tsv'")
rows=$($cores "$cli" table "$lib" | wc -l)
[ "$rows" -eq $((count + 1)) ] || { echo "table gave $rows lines" >&2; exit 1; }
sort_ms=$(best_ms "$out/sorted.tsv" sh -c "$cores '$cli' table '$lib' --sort wiener_index --where 'diameter <= 6' > '$out/sorted.tsv'")

# networkx: every 200th tree, four processes side by side on the four cores.
"$cli" convert "$lib" "$out/trees20.g6" > /dev/null
nx_start=$(date +%s%N)
for r in 0 1 2 3; do
  awk -v r=$r 'NR % 4 == r' "$out/trees20.g6" > "$out/part$r.g6"
  taskset -c $r /usr/bin/python3 "$here/networkx-table.py" "$out/part$r.g6" 200 > "$out/nx$r.txt" &
done
wait
nx_ms=$((($(date +%s%N) - nx_start) / 1000000))
nx_graphs=$(cat "$out"/nx?.txt | awk '{ s += $1 } END { print s }')

# tree-facts as a process per graph: 400 graphs, four at a time.
mkdir -p "$out/facts"
for k in $(seq 1 2057 $count | head -400); do "$cli" input "$out/facts/$k.in" "$lib" "$k" > /dev/null; done
facts_start=$(date +%s%N)
ls "$out/facts"/*.in | $cores xargs -P 4 -I{} "$facts" {} {}.rep
facts_ms=$((($(date +%s%N) - facts_start) / 1000000))
facts_graphs=$(ls "$out/facts"/*.in | wc -l)
rm -rf "$out/facts" "$out"/part?.g6 "$out"/nx?.txt "$out/trees20.g6"

awk -v ours="$ours_ms" -v sorted="$sort_ms" -v nx="$nx_ms" -v nxg="$nx_graphs" -v facts="$facts_ms" \
    -v fg="$facts_graphs" -v n="$count" 'BEGIN {
  nx_all = nx / nxg * n; facts_all = facts / fg * n
  printf "| all %d trees of 20 vertices, default columns, 4 cores | time | ratio to quenlor-cli table |\n", n
  printf "| --- | --- | --- |\n"
  printf "| quenlor-cli table (TSV with graph6) | %.2f s | 1 |\n", ours / 1000
  printf "| quenlor-cli table --where \"diameter <= 6\" --sort wiener_index | %.2f s | %.2f |\n", sorted / 1000, sorted / ours
  printf "| networkx script (%d graphs measured, extrapolated) | %.0f s | %.0f |\n", nxg, nx_all / 1000, nx_all / ours
  printf "| tree-facts once per graph (%d graphs measured, extrapolated) | %.0f s | %.0f |\n", fg, facts_all / 1000, facts_all / ours
}'
