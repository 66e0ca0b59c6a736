#!/usr/bin/env bash
# quenlor-cli's start-up: mean wall and CPU time of a whole process per run, for `index` of a
# one-graph library (a command that draws nothing), for `render` of the same graph (through the
# part with Qt), and for `cat` of the same file as the floor, each as a ratio to `cat`.
# usage: bench/app/cli-startup.sh [BUILD_DIR] [RUNS]   (pinned to one core with taskset)
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-300}
cli="$build/cli/quenlor-cli"
gener="$build/workspace/Plugins/Gener/random-trees"
[ -x "$cli" ] && [ -x "$gener" ] || { echo "no $cli or $gener: build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$gener" --seed 1 "$work/one.drg" 8 8 1 > /dev/null
pin=()
command -v taskset > /dev/null && pin=(taskset -c "$(($(nproc) - 1))")

# Prints "WALL_US CPU_US": means per run of the command, CPU = the children's user + system.
measure() {
  "$@" > /dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  (
    start=$(date +%s%N)
    for ((i = 0; i < runs; i++)); do "$@" > /dev/null 2>&1; done
    end=$(date +%s%N)
    times > "$work/times"
    cpu=$(sed -n 2p "$work/times" | awk '{ split($1, u, /[ms]/); split($2, s, /[ms]/); print (u[1] * 60 + u[2] + s[1] * 60 + s[2]) * 1e6 }')
    echo "$(((end - start) / 1000 / runs)) $(awk -v c="$cpu" -v n="$runs" 'BEGIN { printf "%d", c / n }')"
  )
}

read -r cat_wall cat_cpu < <(measure "${pin[@]}" cat "$work/one.drg")
report() {
  local name=$1
  shift
  read -r wall cpu < <(measure "${pin[@]}" "$@")
  awk -v n="$name" -v w="$wall" -v c="$cpu" -v cw="$cat_wall" -v cc="$cat_cpu" \
    'BEGIN { printf "%-28s wall %6d us (%.2fx cat)   cpu %6d us (%.2fx cat)\n", n, w, w / cw, c, c / cc }'
}
echo "mean of $runs runs each, one graph of 8 vertices"
printf '%-28s wall %6d us                cpu %6d us\n' "cat FILE" "$cat_wall" "$cat_cpu"
report "quenlor-cli index" "$cli" index "$work/one.drg"
report "quenlor-cli show" "$cli" show "$work/one.drg" 1
if "$cli" render "$work/one.drg" 1 "$work/one.svg" > /dev/null 2>&1; then
  report "quenlor-cli render (Qt part)" "$cli" render "$work/one.drg" 1 "$work/one.svg"
fi
