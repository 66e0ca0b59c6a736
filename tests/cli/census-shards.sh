#!/usr/bin/env bash
# quenlor-cli census in parts and with checkpoints: shards merge to the single run, a killed run
# resumed from its checkpoint gives the uninterrupted result, and mismatched inputs are refused.
# Argument: the quenlor-cli program.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
# The results' tallies, without the manifest (which holds the time taken).
same_orders() {
  /usr/bin/python3 -c 'import json, sys
a, b = (json.load(open(f)) for f in sys.argv[1:3])
sys.exit(0 if a["orders"] == b["orders"] else 1)' "$1" "$2"
}
refused() {  # refused PATTERN COMMAND...: fails unless COMMAND exits non-zero with PATTERN on stderr
  local pattern=$1
  shift
  if "$@" 2> err.txt > /dev/null; then fail "accepted: $*"; fi
  grep -q -- "$pattern" err.txt || fail "$* said: $(cat err.txt), expected: $pattern"
}

options=(--columns diameter,leaves,wiener_index --pair diameter,leaves --where "leaves > diameter")
"$cli" census 12 16 "${options[@]}" --threads 2 --out whole.json

# Three shards by --part, merged in any order; the same shards by nauty's 0-based --res-mod.
for r in 1 2 3; do "$cli" census 12 16 "${options[@]}" --part "$r/3" --threads 1 --out "part$r.json"; done
"$cli" census-merge merged.json part3.json part1.json part2.json
same_orders whole.json merged.json || fail "three parts merge to another result than the whole run"
for r in 0 1 2; do "$cli" census 12 16 "${options[@]}" --res-mod "$r/3" --out "res$r.json"; done
for r in 0 1 2; do same_orders "part$((r + 1)).json" "res$r.json" || fail "--res-mod $r/3 is not --part $((r + 1))/3"; done

refused "parts 2 of 3 are missing" "$cli" census-merge out.json part1.json part3.json
refused "repeats part 1/3" "$cli" census-merge out.json part1.json part2.json part3.json part1.json
"$cli" census 12 16 --columns diameter --part 2/3 --out other.json
refused "other options" "$cli" census-merge out.json part1.json other.json part3.json
"$cli" census 12 16 "${options[@]}" --part 2/4 --out four.json
refused "another number of parts" "$cli" census-merge out.json part1.json four.json part3.json
head -c 2000 part2.json > cut.json
refused "not a census result" "$cli" census-merge out.json part1.json cut.json part3.json
sed 's/"trees": \([0-9]*\),/"trees": 1\1,/' part2.json > forged.json
refused "order 12" "$cli" census-merge out.json part1.json forged.json part3.json
[ ! -e out.json ] || fail "a refused merge wrote its output"
# OUT that is one of the shards, by name, by a hard link or through a link, is refused.
cp part1.json part1-before.json
ln part1.json hard.json
ln -s part1.json soft.json
for out in part1.json ./part1.json hard.json soft.json; do
  refused "is the shard" "$cli" census-merge "$out" part1.json part2.json part3.json
done
cmp -s part1.json part1-before.json || fail "a merge wrote over one of its shards"

# Killed while it runs, then started again with the same checkpoint: the uninterrupted result.
big=(12 21 --columns diameter,independence_number --where "independence_number > 9" --threads 1)
"$cli" census "${big[@]}" --out straight.json
"$cli" census "${big[@]}" --checkpoint run.ckpt --checkpoint-every 0.05 --out resumed.json &
pid=$!
for _ in $(seq 1000); do [ -e run.ckpt ] && break; sleep 0.02; done
kill -9 "$pid" 2> /dev/null || fail "the run ended before its first checkpoint: give it more trees"
wait "$pid" 2> /dev/null || true
[ ! -e resumed.json ] || fail "a killed run left a result"
grep -q '"index":[1-9]' run.ckpt || fail "the checkpoint holds no run in progress"
cp run.ckpt run-copy.ckpt
"$cli" census "${big[@]}" --checkpoint run.ckpt --out resumed.json
same_orders straight.json resumed.json || fail "the resumed run differs from the uninterrupted one"

# Checkpoints of other runs, or damaged ones, are refused and left alone.
refused "with other options" "$cli" census 12 21 --columns diameter --threads 1 --checkpoint run-copy.ckpt
refused "another thread count" "$cli" census "${big[@]:0:6}" --threads 3 --checkpoint run-copy.ckpt
refused "seconds from 0.05" "$cli" census 5 6 --checkpoint x.ckpt --checkpoint-every 0.01
sed 's/"index":\([1-9]\)/"index":9\1/' run-copy.ckpt > bad.ckpt
refused "damaged" "$cli" census "${big[@]}" --checkpoint bad.ckpt
echo '{"format": "quenlor-census-checkpoint"' > cut.ckpt
refused "not a census checkpoint" "$cli" census "${big[@]}" --checkpoint cut.ckpt
cmp -s bad.ckpt <(sed 's/"index":\([1-9]\)/"index":9\1/' run-copy.ckpt) || fail "a refused checkpoint was changed"

# Matches: the same lines from any number of threads, and from the shards together; a file that
# cannot be written is refused before the run.
"$cli" census 10 14 "${options[@]}" --threads 1 --matches m1.txt --out /dev/null
"$cli" census 10 14 "${options[@]}" --threads 4 --matches m4.txt --out /dev/null
cmp -s m1.txt m4.txt || fail "four threads list other matches than one"
[ "$(wc -l < m1.txt)" -gt 1000 ] || fail "too few matches to tell: $(wc -l < m1.txt)"
for r in 1 2 3; do "$cli" census 10 14 "${options[@]}" --part "$r/3" --matches "mp$r.txt" --out /dev/null; done
cmp -s <(sort m1.txt) <(sort mp1.txt mp2.txt mp3.txt) || fail "the shards' matches are not the whole run's"
refused "no/such" "$cli" census 10 22 "${options[@]}" --matches no/such/m.txt --out never.json
[ ! -e never.json ] || fail "a refused run wrote its result"
refused "give the condition" "$cli" census 5 6 --matches m.txt
refused "cannot be given together" "$cli" census 5 6 --where "leaves > 2" --matches m.txt --checkpoint c.ckpt

# Bad arguments.
refused "orders above 40" "$cli" census 30 41
refused "unknown column 'girth'" "$cli" census 5 6 --columns diameter,girth
refused "unknown column 'girth' in --pair" "$cli" census 5 6 --pair diameter,girth
refused "position 12: unknown column 'leafs'" "$cli" census 5 6 --where "diameter < leafs"
refused "position 14: missing ')'" "$cli" census 5 6 --where "(diameter < 3"
refused "1 <= N1 <= N2" "$cli" census 7 6
refused "give one of them" "$cli" census 5 6 --part 1/2 --res-mod 0/2
refused "--res-mod needs r/m with 0 <= r < m" "$cli" census 5 6 --res-mod 2/2
refused "--part is given twice" "$cli" census 5 6 --part 1/2 --part 2/2
refused "--res-mod is given twice" "$cli" census 5 6 --res-mod 0/2 --res-mod 1/2
refused "needs --checkpoint FILE" "$cli" census 5 6 --checkpoint-every 10
refused "named twice" "$cli" census 5 6 --columns leaves,leaves
refused "'canonical_form' is text" "$cli" census 5 6 --columns canonical_form
refused "exceed 64 bits above 21" "$cli" census 5 22 --columns automorphisms
# A result that cannot be written leaves no file behind, half-written or whole.
mkdir locked && chmod 500 locked
if [ "$(id -u)" -ne 0 ]; then
  refused "cannot write" "$cli" census 5 6 --out locked/r.json
  [ -z "$(ls locked)" ] || fail "a failed write left a file"
fi
if [ -w /dev/full ]; then
  refused "standard output failed" sh -c "'$cli' census 5 9 > /dev/full"
fi
echo "census shards, merges and checkpoints: all passed"
