#!/usr/bin/env bash
# all-trees against nauty-gentreeg (Debian nauty) as whole processes, on the same sizes:
# writing every tree of 10..22 vertices to the same folder, and counting them alone.
# usage: bench/plugin-programs/all-trees-bench.sh [BUILD_DIR] [OUT_DIR]   (best of 3 runs)
set -euo pipefail
build=${1:-build}
out=${2:-/tmp/quenlor-bench}
program="$build/workspace/Plugins/Gener/all-trees"
[ -x "$program" ] || { echo "no $program: build first" >&2; exit 1; }
command -v nauty-gentreeg >/dev/null || { echo "nauty-gentreeg missing (Debian package nauty)" >&2; exit 1; }
mkdir -p "$out"

. "$(dirname "$0")/best-of-three.sh"

# The best of three runs, in seconds.
best() {
  local ms
  ms=$(best_ms "$@")
  printf '%d.%03d' $((ms / 1000)) $((ms % 1000))
}

write_ours=$(best "$out/all.drg" "$program" "$out/all.drg" 10 22 1)
write_nauty=$(best "$out/all.s6" sh -c "nauty-gentreeg -q 10:22 > '$out/all.s6'")
count_ours=$(best "$out/count.drg" sh -c "'$program' --count-only '$out/count.drg' 10 22 1 > /dev/null")
count_nauty=$(best "$out/none" sh -c "nauty-gentreeg -u 10:22 2> /dev/null")
# Constrained counts at n = 22: both bounds prune inside the enumerator.
diameter_ours=$(best "$out/d.drg" sh -c "'$program' --count-only --diameter 4:6 '$out/d.drg' 22 22 1 > /dev/null")
diameter_nauty=$(best "$out/none" sh -c "nauty-gentreeg -u -Z4:6 22 2> /dev/null")
degree_ours=$(best "$out/d.drg" sh -c "'$program' --count-only --max-degree 3 '$out/d.drg' 22 22 1 > /dev/null")
degree_nauty=$(best "$out/none" sh -c "nauty-gentreeg -u -D3 22 2> /dev/null")
# The same bounds at n = 24 and 25, where the runs are long enough to time apart from starting.
diameter24_ours=$(best "$out/d.drg" sh -c "'$program' --count-only --diameter 10:12 '$out/d.drg' 24 24 1 > /dev/null")
diameter24_nauty=$(best "$out/none" sh -c "nauty-gentreeg -u -Z10:12 24 2> /dev/null")
degree25_ours=$(best "$out/d.drg" sh -c "'$program' --count-only --max-degree 3 '$out/d.drg' 25 25 1 > /dev/null")
degree25_nauty=$(best "$out/none" sh -c "nauty-gentreeg -u -D3 25 2> /dev/null")
degree25b_ours=$(best "$out/d.drg" sh -c "'$program' --count-only --max-degree 4 '$out/d.drg' 25 25 1 > /dev/null")
degree25b_nauty=$(best "$out/none" sh -c "nauty-gentreeg -u -D4 25 2> /dev/null")
size=$("$program" "$out/size.drg" 10 22 1 && stat -c %s "$out/size.drg")
rm -f "$out/size.drg"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "| run (n = 10..22, 9,114,190 trees) | all-trees | nauty-gentreeg | time ratio |"
echo "| --- | --- | --- | --- |"
echo "| write every tree (.drg $((size / 1000000)) MB / sparse6) | ${write_ours} s | ${write_nauty} s | $(ratio "$write_ours" "$write_nauty") |"
echo "| count only (--count-only / -u) | ${count_ours} s | ${count_nauty} s | $(ratio "$count_ours" "$count_nauty") |"
echo "| count only, n = 22, diameter 4..6 (--diameter 4:6 / -Z4:6) | ${diameter_ours} s | ${diameter_nauty} s | $(ratio "$diameter_ours" "$diameter_nauty") |"
echo "| count only, n = 22, degree <= 3 (--max-degree 3 / -D3) | ${degree_ours} s | ${degree_nauty} s | $(ratio "$degree_ours" "$degree_nauty") |"
echo "| count only, n = 24, diameter 10..12 (--diameter 10:12 / -Z10:12) | ${diameter24_ours} s | ${diameter24_nauty} s | $(ratio "$diameter24_ours" "$diameter24_nauty") |"
echo "| count only, n = 25, degree <= 3 (--max-degree 3 / -D3) | ${degree25_ours} s | ${degree25_nauty} s | $(ratio "$degree25_ours" "$degree25_nauty") |"
echo "| count only, n = 25, degree <= 4 (--max-degree 4 / -D4) | ${degree25b_ours} s | ${degree25b_nauty} s | $(ratio "$degree25b_ours" "$degree25b_nauty") |"
