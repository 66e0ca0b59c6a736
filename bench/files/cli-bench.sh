#!/usr/bin/env bash
# quenlor-cli index and show as whole processes: time against `cat` of the same file and peak
# memory against the input's size. Best of 3 wall times; the machine may be shared, so compare
# the ratios, not the times.
# usage: bench/files/cli-bench.sh BUILD_DIR [PATH_VERTICES] [TINY_GRAPHS]
#   (defaults: a path of 1,000,000 vertices, 2,000,000 tiny graphs)
set -euo pipefail
build=$(realpath "$1")
pathVertices=${2:-1000000}
tinyGraphs=${3:-2000000}
cli="$build/cli/quenlor-cli"
gener="$build/workspace/Plugins/Gener"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

best_ms() {
  local best=""
  for _ in 1 2 3; do
    local start end
    start=$(date +%s%N)
    "$@" > /dev/null
    end=$(date +%s%N)
    local t=$(((end - start) / 1000000))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}
peak_mib() { /usr/bin/time -f %M "$@" 2>&1 > /dev/null | tail -1 | awk '{ printf "%.1f", $1 / 1024 }'; }
# CPU time of one run, user and system, in ms.
cpu_ms() { /usr/bin/time -f '%U %S' "$@" 2>&1 > /dev/null | tail -1 | awk '{ printf "%d + %d", $1 * 1000, $2 * 1000 }'; }
mib() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", b / 1048576 }'; }

# A million random trees of 10 to 34 vertices, as the generator writes them.
"$gener/random-trees" --seed 7 --count 40000 trees.drg 10 34 1
awk -v n="$pathVertices" 'BEGIN { printf "1\r\nPath\r\n%d\r\n2 0\r\n", n
  for (v = 2; v < n; v++) printf "%d %d 0\r\n", v - 1, v + 1
  printf "%d 0\r\n", n - 1 }' > path.drg
awk -v n="$pathVertices" 'BEGIN { printf "1\r\nIsolated\r\n%d\r\n", n; for (v = 1; v <= n; v++) printf "0\r\n" }' \
  > isolated.drg
awk -v n="$tinyGraphs" 'BEGIN { printf "%d\nA\n1 0\n", n; for (k = 2; k <= n; k++) printf "*%d\nA\n1 0\n", k }' \
  > tiny.drg

echo "| command | input | ours | cat | ratio | ours' CPU, user + system | cat's CPU | peak memory |"
echo "| --- | --- | --- | --- | --- | --- | --- | --- |"
run() {
  local label=$1 file=$2
  shift 2
  local ours floor
  ours=$(best_ms "$@")
  floor=$(best_ms cat "$file")
  echo "| $label | $(mib "$file") MiB | $ours ms | $floor ms |" \
    "$(awk -v a="$ours" -v b="$floor" 'BEGIN { printf "%.1f", a / (b > 0 ? b : 1) }') |" \
    "$(cpu_ms "$@") ms | $(cpu_ms cat "$file") ms | $(peak_mib "$@") MiB |"
}
run "index, $(head -c 12 trees.drg | tr -dc 0-9) random trees" trees.drg "$cli" index trees.drg
run "index, $tinyGraphs tiny graphs" tiny.drg "$cli" index tiny.drg
run "show, path of $pathVertices vertices" path.drg "$cli" show path.drg 1
run "show, $pathVertices isolated vertices" isolated.drg "$cli" show isolated.drg 1
run "show, the last of the random trees" trees.drg "$cli" show trees.drg 1000000
printf '2\r\nA\r\n1\r\n0\r\n*2\r\nB\r\n1\r\n0\r\n' > two.drg
echo
echo "The program's own peak memory (index of a two-graph library): $(peak_mib "$cli" index two.drg) MiB"
