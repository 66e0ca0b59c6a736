#!/usr/bin/env bash
# quenlor-cli convert against nauty's own converter on the same files, whole processes.
# Usage: bench/files/convert-bench.sh BUILD_DIR [ORDER]   (all trees of ORDER vertices, default 20)
set -euo pipefail
cli=$(realpath "$1")/cli/quenlor-cli
order=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
nauty-gentreeg -q "$order" > trees.s6
echo "$(wc -l < trees.s6) trees of $order vertices"
seconds() { local start=$(date +%s.%N); "$@" > /dev/null || exit 1; echo "$(date +%s.%N) - $start" | bc; }
printf '%-34s %8s s\n' "nauty-copyg -g   (.s6 -> .g6)" "$(seconds nauty-copyg -gq trees.s6 nauty.g6)"
printf '%-34s %8s s\n' "convert .s6 -> .g6" "$(seconds "$cli" convert trees.s6 ours.g6)"
printf '%-34s %8s s\n' "convert .s6 -> .drg" "$(seconds "$cli" convert trees.s6 trees.drg)"
printf '%-34s %8s s\n' "convert .drg -> .s6" "$(seconds "$cli" convert trees.drg back.s6)"
printf '%-34s %8s s\n' "convert .s6 -> .edges" "$(seconds "$cli" convert trees.s6 trees.edges)"
cmp -s nauty.g6 ours.g6 && cmp -s trees.s6 back.s6 && echo "outputs agree with nauty's"
# The one the library converter is measured by: .drg -> .s6 against nauty-copyg -s, best of 3
# processor times (the machine may be shared).
cpu_best() {
  local best=""
  for _ in 1 2 3; do
    local t
    /usr/bin/time -o cpu.txt -f '%U %S' "$@" > /dev/null
    t=$(awk '{ printf "%.0f", ($1 + $2) * 1000 }' cpu.txt)
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}
ours=$(cpu_best "$cli" convert trees.drg back.s6)
peer=$(cpu_best nauty-copyg -sq trees.s6 copy.s6)
echo "convert .drg -> .s6: $ours ms, nauty-copyg -s: $peer ms (processor time), ratio" \
  "$(awk -v a="$ours" -v b="$peer" 'BEGIN { printf "%.1f", a / (b > 0 ? b : 1) }')"
