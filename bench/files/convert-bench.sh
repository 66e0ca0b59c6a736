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
