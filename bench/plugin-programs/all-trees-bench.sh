#!/usr/bin/env bash
# all-trees against nauty-gentreeg (Debian nauty) as whole processes, on the same sizes:
# writing every tree of 10..22 vertices to the same folder, counting them alone, and counting
# under degree and diameter bounds. Each time is the best of 3 runs, wall and CPU (user + system).
# usage: taskset -c 2,3 bench/plugin-programs/all-trees-bench.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=${1:-build}
out=${2:-/tmp/quenlor-bench}
program="$build/workspace/Plugins/Gener/all-trees"
[ -x "$program" ] || { echo "no $program: build first" >&2; exit 1; }
command -v nauty-gentreeg >/dev/null || { echo "nauty-gentreeg missing (Debian package nauty)" >&2; exit 1; }
mkdir -p "$out"

# best FILE COMMAND...: "WALL CPU", the best of three runs each in seconds, removing FILE (the
# command's output) before each run and after the last.
best() {
  local file=$1
  shift
  local wall="" cpu=""
  for _ in 1 2 3; do
    rm -f "$file"
    local real user system
    read -r real user system < <({ TIMEFORMAT='%3R %3U %3S'; time "$@" > /dev/null 2>&1; } 2>&1)
    local c
    c=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.3f", u + s }')
    if [ -z "$wall" ] || awk -v a="$real" -v b="$wall" 'BEGIN { exit !(a < b) }'; then wall=$real; fi
    if [ -z "$cpu" ] || awk -v a="$c" -v b="$cpu" 'BEGIN { exit !(a < b) }'; then cpu=$c; fi
  done
  rm -f "$file"
  echo "$wall $cpu"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }

# row TEXT OURS NAUTY: a table row of both times and their ratios.
row() {
  local ours_wall ours_cpu nauty_wall nauty_cpu
  read -r ours_wall ours_cpu <<< "$2"
  read -r nauty_wall nauty_cpu <<< "$3"
  echo "| $1 | ${ours_wall} / ${ours_cpu} s | ${nauty_wall} / ${nauty_cpu} s |" \
    "$(ratio "$ours_wall" "$nauty_wall") | $(ratio "$ours_cpu" "$nauty_cpu") |"
}

# count TEXT N ALL_TREES_OPTIONS NAUTY_OPTIONS: one bounded count of size N by both.
count() {
  local ours nauty
  # shellcheck disable=SC2086 # the options are word lists
  ours=$(best "$out/d.drg" "$program" --count-only $3 "$out/d.drg" "$2" "$2" 1)
  # shellcheck disable=SC2086
  nauty=$(best "$out/none" nauty-gentreeg -u $4 "$2")
  row "$1" "$ours" "$nauty"
}

size=$("$program" "$out/size.drg" 10 22 1 && stat -c %s "$out/size.drg")
rm -f "$out/size.drg"
echo "| run | all-trees wall / CPU | nauty-gentreeg wall / CPU | wall ratio | CPU ratio |"
echo "| --- | --- | --- | --- | --- |"
row "write every tree, n = 10..22 (.drg $((size / 1000000)) MB / sparse6)" \
  "$(best "$out/all.drg" "$program" "$out/all.drg" 10 22 1)" \
  "$(best "$out/all.s6" sh -c "nauty-gentreeg -q 10:22 > '$out/all.s6'")"
row "count only, n = 10..22, 9,114,190 trees (--count-only / -u)" \
  "$(best "$out/count.drg" "$program" --count-only "$out/count.drg" 10 22 1)" \
  "$(best "$out/none" nauty-gentreeg -u 10:22)"
# Both bounds prune inside the enumerator; the runs at 24 and 25 vertices are long enough to
# time apart from starting a process.
count "count only, n = 22, diameter 4..6 (--diameter 4:6 / -Z4:6)" 22 "--diameter 4:6" "-Z4:6"
count "count only, n = 22, degree <= 3 (--max-degree 3 / -D3)" 22 "--max-degree 3" "-D3"
count "count only, n = 24, diameter 10..12 (--diameter 10:12 / -Z10:12)" 24 "--diameter 10:12" "-Z10:12"
count "count only, n = 24, diameter 10..11 (--diameter 10:11 / -Z10:11)" 24 "--diameter 10:11" "-Z10:11"
count "count only, n = 24, diameter 9..11, degree <= 4" 24 "--diameter 9:11 --max-degree 4" "-Z9:11 -D4"
count "count only, n = 25, degree <= 3 (--max-degree 3 / -D3)" 25 "--max-degree 3" "-D3"
count "count only, n = 25, degree <= 4 (--max-degree 4 / -D4)" 25 "--max-degree 4" "-D4"
count "count only, n = 25, degree <= 5 (--max-degree 5 / -D5)" 25 "--max-degree 5" "-D5"
