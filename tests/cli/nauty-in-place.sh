#!/usr/bin/env bash
# Files of nauty's tools opened in place: every command that takes a library gives for each
# graph of a .s6, .g6 or .edges file what it gives for that graph in the file's .drg
# conversion, byte for byte (index: the same names and sizes). Argument: the quenlor-cli program.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

for n in $(seq 1 10); do nauty-gentreeg -q "$n"; done > trees.s6
for n in $(seq 1 6); do nauty-geng -q "$n"; done > graphs.g6
nauty-showg -eq graphs.g6 > graphs.edges

for file in trees.s6 graphs.g6 graphs.edges; do
  "$cli" convert "$file" "$file.drg" > /dev/null
  count=$("$cli" index "$file.drg" | python3 -c 'import json,sys; print(json.load(sys.stdin)["count"])')
  sizes() { "$cli" index "$1" | python3 -c 'import json,sys; print([(e["name"], e["size"]) for e in json.load(sys.stdin)["entries"]])'; }
  [ "$(sizes "$file")" = "$(sizes "$file.drg")" ] || fail "$file: index names and sizes"
  cmp <("$cli" table "$file") <("$cli" table "$file.drg") || fail "$file: table"
  for k in $(seq 1 17 "$count") "$count"; do
    for command in show text; do
      cmp <("$cli" $command "$file" "$k") <("$cli" $command "$file.drg" "$k") || fail "$file: $command $k"
    done
    for picture in png svg; do
      "$cli" render "$file" "$k" a.$picture > /dev/null
      "$cli" render "$file.drg" "$k" b.$picture > /dev/null
      cmp a.$picture b.$picture || fail "$file: render $k .$picture"
    done
    "$cli" input in-a.txt "$file" "$k" "$file" 1 > /dev/null
    "$cli" input in-b.txt "$file.drg" "$k" "$file.drg" 1 > /dev/null
    cmp in-a.txt in-b.txt || fail "$file: input $k"
  done
done

# A line that holds no graph is skipped, said once with its number; the next graph is G2.
{ head -2 trees.s6; echo 'not graph6'; echo ';Bo'; sed -n 3p trees.s6; } > bad.g6
"$cli" index bad.g6 > index.json 2> err.txt
grep -q 'bad.g6: 2 lines hold no graph and were skipped:' err.txt || fail "skipped lines not said"
grep -q '^line 3: ' err.txt && grep -q '^line 4: incremental sparse6 is not supported' err.txt ||
  fail "skipped line numbers: $(cat err.txt)"
python3 -c 'import json,sys; d=json.load(open("index.json")); sys.exit(0 if [e["name"] for e in d["entries"]] == ["G1","G2","G3"] else 1)' ||
  fail "names after a skipped line"
echo "nauty files in place: all commands agree with the .drg conversions"
