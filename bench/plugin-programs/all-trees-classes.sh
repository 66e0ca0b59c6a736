#!/usr/bin/env bash
# all-trees under its class bounds, each a class of under 10% of the trees, against what the
# plain run costs before any filter could look at a tree: the plain run writing every tree (any
# filter of its output reads all of that) and the plain enumeration alone (--count-only, the floor
# of filtering inside one process). At 26 vertices the plain library would be about 60 GB, so
# there only the enumeration floor is measured. Where nauty-gentreeg has the bound (-D), its time
# too. Best of 3, wall and CPU (user + system) in seconds.
# usage: taskset -c 2 bench/plugin-programs/all-trees-classes.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=${1:-build}
out=${2:-/tmp/quenlor-bench}
program="$build/workspace/Plugins/Gener/all-trees"
[ -x "$program" ] || { echo "no $program: build first" >&2; exit 1; }
mkdir -p "$out"

# best FILE COMMAND...: "WALL CPU", the best of three runs, removing FILE before each and after.
best() {
  local file=$1
  shift
  local wall="" cpu=""
  for _ in 1 2 3; do
    rm -f "$file"
    local real user system c
    read -r real user system < <({ TIMEFORMAT='%3R %3U %3S'; time "$@" > /dev/null 2>&1; } 2>&1)
    c=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.3f", u + s }')
    if [ -z "$wall" ] || awk -v a="$real" -v b="$wall" 'BEGIN { exit !(a < b) }'; then wall=$real; fi
    if [ -z "$cpu" ] || awk -v a="$c" -v b="$cpu" 'BEGIN { exit !(a < b) }'; then cpu=$c; fi
  done
  rm -f "$file"
  echo "$wall $cpu"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1f", a / b; else printf "-" }'; }

for n in 22 26; do
  all=$("$program" --count-only "$out/c.drg" "$n" "$n" 1 | awk '{ print $2 }')
  read -r enum_wall enum_cpu <<< "$(best "$out/c.drg" "$program" --count-only "$out/c.drg" "$n" "$n" 1)"
  write_wall=""
  if [ "$n" -le 22 ]; then
    read -r write_wall write_cpu <<< "$(best "$out/all.drg" "$program" "$out/all.drg" "$n" "$n" 1)"
    echo "n = $n: $all trees; plain run writing them $write_wall / $write_cpu s, enumerating them $enum_wall / $enum_cpu s"
  else
    echo "n = $n: $all trees; plain enumeration $enum_wall / $enum_cpu s"
  fi
  echo "| class | trees | share | ours, writing them: wall / CPU | plain writing / ours (wall) | plain enumeration / ours (CPU) | nauty-gentreeg -u / ours counting (CPU) |"
  echo "| --- | --- | --- | --- | --- | --- | --- |"
  if [ "$n" -eq 22 ]; then sequence=3,3,3,3,3,3,3,3,2,2,2,2,1,1,1,1,1,1,1,1,1,1; else sequence=3,3,3,3,3,3,3,3,2,2,2,2,2,2,2,2,1,1,1,1,1,1,1,1,1,1; fi
  for options in "--min-degree-non-leaf 3" "--leaves 5" "--leaves 4:6" "--degree-sequence $sequence" \
    "--caterpillar" "--lobster --max-degree 3" "--max-degree 3"; do
    # shellcheck disable=SC2086 # the options are a word list
    count=$("$program" --count-only $options "$out/c.drg" "$n" "$n" 1 | awk '{ print $2 }')
    # shellcheck disable=SC2086
    read -r wall cpu <<< "$(best "$out/k.drg" "$program" $options "$out/k.drg" "$n" "$n" 1)"
    peer="-"
    if [ "$options" = "--max-degree 3" ] && command -v nauty-gentreeg > /dev/null; then
      # shellcheck disable=SC2086
      read -r _ count_cpu <<< "$(best "$out/c.drg" "$program" --count-only $options "$out/c.drg" "$n" "$n" 1)"
      read -r _ nauty_cpu <<< "$(best "$out/none" nauty-gentreeg -u -D3 "$n")"
      peer=$(ratio "$nauty_cpu" "$count_cpu")
    fi
    share=$(awk -v a="$count" -v b="$all" 'BEGIN { printf "%.2f%%", 100 * a / b }')
    versus_write="-"
    [ -n "$write_wall" ] && versus_write=$(ratio "$write_wall" "$wall")
    echo "| \`$options\` | $count | $share | $wall / $cpu s | $versus_write |" \
      "$(ratio "$enum_cpu" "$cpu") | $peer |"
  done
done
