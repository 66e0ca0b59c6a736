#!/usr/bin/env bash
# Writes what the commands that the speed work touches print and write, on libraries the build's
# own generators make, into OUT_DIR; two snapshots (before and after a change) must agree byte
# for byte:
#   bench/outputs-snapshot.sh OLD_BUILD /tmp/before && bench/outputs-snapshot.sh BUILD /tmp/after &&
#   diff -r /tmp/before /tmp/after && echo same
# usage: bench/outputs-snapshot.sh BUILD_DIR OUT_DIR
set -uo pipefail
build=$(realpath "$1")
out=$2
here=$(cd "$(dirname "$0")/.." && pwd)
cli="$build/cli/quenlor-cli"
gener="$build/workspace/Plugins/Gener"
embed="$build/workspace/Plugins/Search/tree-embed"
rm -rf "$out"
mkdir -p "$out/lib"
cd "$out/lib"

# Each command's standard output, standard error and exit status in one file.
record() {
  local name=$1
  shift
  "$@" > "$out/$name.out" 2> "$out/$name.err"
  echo "exit $?" >> "$out/$name.err"
}

"$gener/random-trees" --seed 11 --count 300 labelled.drg 1 40 3
"$gener/random-trees" --seed 12 --count 200 --unlabelled unlabelled.drg 1 90 1
"$gener/random-trees" --seed 13 --count 20 --unlabelled big-unlabelled.drg 100 130 10
"$gener/random-trees" --seed 15 --count 300 --unlabelled wide-unlabelled.drg 40 80 4
"$gener/random-trees" --seed 16 --count 100 --unlabelled edge-unlabelled.drg 75 90 1
"$gener/all-trees" all.drg 1 12 1
"$gener/all-trees" --max-degree 3 deg3.drg 1 14 1
"$gener/random-trees" --seed 14 --count 1 path-like.drg 3000 3000 1
cp "$here"/workspace/data/*.drg .
# Damage: cut short in a list, a malformed size, a name with odd bytes and quotes.
head -c 5000 labelled.drg > cut.drg
printf '3\r\nA\r\n2\r\n2 0\r\n1 0\r\n*2\r\nq"uo\\te\x01\xff\r\nx\r\n*3\r\nC\r\n1\r\n0\r\n' > odd.drg
for lib in *.drg; do
  record "index-$lib" "$cli" index "$lib"
  count=$(head -c 20 "$lib" | tr -dc '0-9\n' | head -1)
  for k in 1 2 3 7 100 "${count:-1}"; do
    record "show-$lib-$k" "$cli" show "$lib" "$k"
    record "text-$lib-$k" "$cli" text "$lib" "$k"
  done
  for ext in s6 g6 edges drg; do
    record "convert-$lib-$ext" "$cli" convert "$lib" "../conv-$lib.$ext"
  done
done
for ext in s6 g6 edges; do
  record "convert-back-$ext" "$cli" convert "../conv-all.drg.$ext" "../back-all-$ext.drg"
done
# tree-embed listing: a pattern of the library in a larger tree.
"$cli" input "$out/embed.in" all.drg 30 labelled.drg 4100 > /dev/null
record embed-list "$embed" "$out/embed.in" "$out/embed-list.rep"
record embed-count "$embed" --count-only "$out/embed.in" "$out/embed-count.rep"
exit 0
