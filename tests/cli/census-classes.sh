#!/usr/bin/env bash
# quenlor-cli census under class bounds: the counts per order against nauty-gentreeg (-D) and
# all-trees, the manifest's record of the bounds and of what the counts were checked against,
# shards merged as one run, a condition over the class, and contradictory bounds refused before
# anything is written.
# usage: census-classes.sh QUENLOR_CLI ALL_TREES
set -euo pipefail
cli=$1
alltrees=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
field() { /usr/bin/python3 -c "import json, sys; j = json.load(open(sys.argv[1])); print(eval(sys.argv[2]))" "$@"; }

# Degree at most 4 against gentreeg, checked against A000602, without columns.
"$cli" census 1 15 --max-degree 4 --columns "" --threads 2 --out "$work/d4.json"
[ "$(field "$work/d4.json" "j['manifest']['count_check']")" = "OEIS A000602" ] || fail "d4 count check"
[ "$(field "$work/d4.json" "j['manifest']['options']['bounds']")" = "{'--max-degree': '4'}" ] || fail "d4 bounds"
for n in $(seq 1 15); do
  ours=$(field "$work/d4.json" "j['manifest']['trees']['$n']")
  theirs=$(nauty-gentreeg -u -D4 "$n" 2>&1 | sed -n 's/.*>Z \([0-9]*\) trees.*/\1/p')
  [ "$ours" = "$theirs" ] || fail "degree 4, n $n: ours $ours, gentreeg $theirs"
done

# Caterpillars in three shards, merged: the single run's result, checked against A005418.
"$cli" census 1 14 --caterpillar --columns leaves,diameter --out "$work/cat.json"
for r in 1 2 3; do "$cli" census 1 14 --caterpillar --columns leaves,diameter --part "$r/3" --out "$work/cat$r.json"; done
"$cli" census-merge "$work/catm.json" "$work/cat1.json" "$work/cat3.json" "$work/cat2.json"
[ "$(field "$work/cat.json" "j['orders']")" = "$(field "$work/catm.json" "j['orders']")" ] || fail "merged caterpillars"
[ "$(field "$work/catm.json" "j['manifest']['count_check']")" = "OEIS A005418" ] || fail "caterpillar check"

# A class without a known count: computed, not checked, and the same counts as all-trees.
"$cli" census 1 13 --lobster --leaves 3:5 --columns "" --out "$work/lob.json"
[ "$(field "$work/lob.json" "j['manifest']['count_check']")" = "computed, not checked" ] || fail "lobster check"
expected=$("$alltrees" --count-only --lobster --leaves 3:5 "$work/x.drg" 1 13 1)
got=$(field "$work/lob.json" "'\n'.join(f'{k} {v}' for k, v in j['manifest']['trees'].items())")
[ "$got" = "$expected" ] || fail "lobsters: $got against $expected"

# A condition over a class: the series-reduced trees with 6 leaves.
"$cli" census 1 14 --min-degree-non-leaf 3 --where "leaves == 6" --columns leaves --out "$work/sr.json"
matches=$(field "$work/sr.json" "sum(o['where']['count'] for o in j['orders'])")
expected=$("$alltrees" --count-only --min-degree-non-leaf 3 --leaves 6 "$work/x.drg" 1 14 1 | awk '{ s += $2 } END { print s }')
[ "$matches" = "$expected" ] || fail "series-reduced with 6 leaves: $matches against $expected"

# Contradictions are refused, naming the option, with no result written.
for bad in "--degree-sequence 3,1,1" "--min-degree-non-leaf 4 --max-degree 3" "--leaves 20:"; do
  set +e
  # shellcheck disable=SC2086 # the options are a word list
  err=$("$cli" census 5 9 $bad --out "$work/bad.json" 2>&1)
  status=$?
  set -e
  [ "$status" = 2 ] || fail "$bad: status $status"
  [[ "$err" == *"${bad%% *}"* ]] || fail "$bad: $err"
  [ ! -e "$work/bad.json" ] || fail "$bad wrote a result"
done
echo "census classes: all checks passed"
