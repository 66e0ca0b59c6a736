#!/usr/bin/env bash
# quenlor-cli gallery: time against its budget, and memory against the number of graphs.
# Usage: bench/gallery/gallery-bench.sh BUILD_DIR [--quick]
# Prints, per run, the graphs, pages, wall and CPU seconds (/usr/bin/time), peak resident set
# and the output's size. The budget row is the 1,301 trees of 13 vertices against 5 s (ratio
# below 1 keeps it); the memory rows draw growing prefixes of the 823,065 trees of 20 vertices
# (their index is the one thing that grows with them), so a flat stream shows as peak memory
# that stays nearly put while the graphs grow a hundredfold. --quick stops at 100,000 trees.
set -euo pipefail
build=$(realpath "$1")
cli=$build/cli/quenlor-cli
quick=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
nauty-gentreeg -q 13 > trees13.s6
"$cli" convert trees13.s6 trees13.drg > /dev/null
nauty-gentreeg -q 20 > trees20.s6
"$cli" convert trees20.s6 trees20.drg > /dev/null

printf '%-34s %8s %7s %8s %8s %10s %10s %7s\n' run graphs pages wall_s cpu_s peak_KiB out_MiB ratio
row() {  # label budget_s library out [args...]
  local label=$1 budget=$2 lib=$3 out=$4
  shift 4
  /usr/bin/time -o t.txt -f '%e %U %S %M' "$cli" gallery "$lib" "$out" "$@" > s.json
  read -r wall user sys peak < <(tail -1 t.txt)
  local graphs pages bytes
  graphs=$(/usr/bin/python3 -c 'import json; print(json.load(open("s.json"))["graphs"])')
  pages=$(/usr/bin/python3 -c 'import json; print(json.load(open("s.json"))["pages"])')
  bytes=$(du -cb "${out%.*}"* | tail -1 | cut -f1)
  printf '%-34s %8s %7s %8s %8s %10s %10s %7s\n' "$label" "$graphs" "$pages" "$wall" \
    "$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')" "$peak" \
    "$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1048576 }')" \
    "$( [ "$budget" = - ] && echo - || awk -v w="$wall" -v b="$budget" 'BEGIN { printf "%.2f", w / b }')"
  rm -f "${out%.*}"*
}
row "trees13 pdf (budget 5 s)" 5 trees13.drg t13.pdf
row "trees13 svg" - trees13.drg t13.svg
limits=(8000 100000)
[ "$quick" = --quick ] || limits+=(823065)
for n in "${limits[@]}"; do
  head -n "$n" trees20.s6 > p.s6
  "$cli" convert p.s6 p.drg > /dev/null
  row "trees20 pdf, first $n" - p.drg t20.pdf --columns-per-row 8
done
