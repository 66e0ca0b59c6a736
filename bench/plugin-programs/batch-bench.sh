#!/usr/bin/env bash
# tree-embed --batch against one tree-embed process per pair: a 10-vertex spider against all
# 823,065 trees of 20 vertices on 4 cores (taskset), and the per-pair processes on a sample of
# them, scaled to the whole library. Both give the same counts on the sample (checked).
# usage: bench/plugin-programs/batch-bench.sh [BUILD_DIR] [OUT_DIR] [SAMPLE]   (best of 3 runs)
set -euo pipefail
build=${1:-build}
out=${2:-/tmp/quenlor-batch-bench}
sample=${3:-2000}
embed="$build/workspace/Plugins/Batch/tree-embed"
all_trees="$build/workspace/Plugins/Gener/all-trees"
cli="$build/cli/quenlor-cli"
for p in "$embed" "$all_trees" "$cli"; do [ -x "$p" ] || { echo "no $p: build first" >&2; exit 1; }; done
mkdir -p "$out"
. "$(dirname "$0")/best-of-three.sh"

lib="$out/trees20.drg"
[ -s "$lib" ] || "$all_trees" "$lib" 20 20 1
# The spider with legs 3, 3 and 3 around vertex 1.
printf 'Spider\r\n10\r\n2 5 8 0\r\n1 3 0\r\n2 4 0\r\n3 0\r\n1 6 0\r\n5 7 0\r\n6 0\r\n1 9 0\r\n8 10 0\r\n9 0\r\n*\r\n' \
  > "$out/pattern.txt"

batch_ms=$(best_ms "$out/batch.tsv" taskset -c 0-3 "$embed" --batch "$out/pattern.txt" "$lib" "$out/batch.tsv")
taskset -c 0-3 "$embed" --batch "$out/pattern.txt" "$lib" "$out/batch.tsv"

# One process per pair on the first SAMPLE trees, each with the pattern and its host as input;
# the texts are made outside the timing: only the plug-in processes are timed.
pairs="$out/pairs"
mkdir -p "$pairs"
for ((k = 1; k <= sample; ++k)); do
  { cat "$out/pattern.txt"; "$cli" text "$lib" "$k"; } > "$pairs/in$k.txt"
done
start=$(date +%s%N)
for ((k = 1; k <= sample; ++k)); do "$embed" --count-only "$pairs/in$k.txt" "$pairs/out$k.rep"; done
pair_ms=$((($(date +%s%N) - start) / 1000000))
for ((k = 1; k <= sample; ++k)); do
  want=$(head -n 1 "$pairs/out$k.rep" | tr -d '\r')
  got=$(awk -F'\t' -v k="$k" 'NR == k + 1 { print $2 }' "$out/batch.tsv")
  [ "$want" = "$got" ] || { echo "graph $k: per pair $want, batch $got" >&2; exit 1; }
done
total=$(($(wc -l < "$out/batch.tsv") - 1))
scaled_ms=$((pair_ms * total / sample))
printf 'batch, 4 cores: %d.%03d s for %d trees\n' $((batch_ms / 1000)) $((batch_ms % 1000)) "$total"
printf 'one process per pair: %d ms for %d trees, about %d s for all\n' "$pair_ms" "$sample" $((scaled_ms / 1000))
printf 'ratio (per pair / batch): %d\n' $((scaled_ms / (batch_ms > 0 ? batch_ms : 1)))
rm -rf "$pairs"
