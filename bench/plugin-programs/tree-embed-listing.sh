#!/usr/bin/env bash
# tree-embed's listing against copying the bytes it writes (`cat REPORT > FILE`), as whole
# processes, best of 3 wall times; the counting run shows how much of the listing is the search.
# usage: bench/plugin-programs/tree-embed-listing.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
embed="$build/workspace/Plugins/Search/tree-embed"
[ -x "$embed" ] || { echo "no $embed: build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/best-of-three.sh"

# Graph text of a tree given as "a b" edge lines on standard input.
graph_text() {
  awk -v name="$1" -v n="$2" '{ list[$1] = list[$1] $2 " "; list[$2] = list[$2] $1 " " }
    END { printf "%s\r\n%d\r\n", name, n; for (v = 1; v <= n; v++) printf "%s0 \r\n", list[v]; printf "*\r\n" }'
}
# A star of 3 leaves in a chain of 800 centres with 18 leaves each; a path of 6 in a tree
# where each vertex hangs from one of the 4 before it.
{ printf '1 2\n1 3\n1 4\n' | graph_text P 4
  awk 'BEGIN { n = 0; for (c = 0; c < 800; c++) { n++; if (c) print n - 19, n; centre = n; for (l = 0; l < 18; l++) { n++; print centre, n } } }' |
    graph_text H 15200; } > "$work/star.in"
{ awk 'BEGIN { for (v = 1; v < 6; v++) print v, v + 1 }' | graph_text P 6
  awk 'BEGIN { srand(3); for (v = 2; v <= 200000; v++) print v, v - 1 - int(rand() * (v < 5 ? v - 1 : 4)) }' |
    graph_text H 200000; } > "$work/path.in"

echo "| input | lines | MB | count only | listing | cat REP > FILE | listing / cat |"
echo "| --- | --- | --- | --- | --- | --- | --- |"
for input in star path; do
  in="$work/$input.in"
  rep="$work/$input.rep"
  "$embed" --max-lines 0 "$in" "$rep"
  lines=$(($(wc -l < "$rep") - 1))
  mb=$(awk -v b="$(stat -c %s "$rep")" 'BEGIN { printf "%.0f", b / 1e6 }')
  count=$(best_ms "$work/count.rep" "$embed" --count-only "$in" "$work/count.rep")
  list=$(best_ms "$work/list.rep" "$embed" --max-lines 0 "$in" "$work/list.rep")
  copy=$(best_ms "$work/copy.rep" sh -c "cat '$rep' > '$work/copy.rep'")
  echo "| $input | $lines | $mb | $count ms | $list ms | $copy ms |" \
    "$(awk -v a="$list" -v b="$copy" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }') |"
done

# Isolated vertices: the first line of the listing (--max-lines 1) against the count alone, at
# 10^5 and 10^6 vertices on both sides; linear, the two stay close.
echo
echo "| isolated vertices | count only | first line | first line / count |"
echo "| --- | --- | --- | --- |"
for n in 100000 1000000; do
  in="$work/isolated.in"
  { graph_text P "$n" < /dev/null; graph_text H "$n" < /dev/null; } > "$in"
  count=$(best_ms "$work/count.rep" "$embed" --count-only "$in" "$work/count.rep")
  first=$(best_ms "$work/first.rep" "$embed" --max-lines 1 "$in" "$work/first.rep")
  echo "| $n | $count ms | $first ms | $(awk -v a="$first" -v b="$count" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }') |"
done
