#!/usr/bin/env bash
# quenlor-cli convert against nauty's own tools: counts and graphs survive the round
# trips byte for byte, and bad input fails cleanly. Argument: the quenlor-cli program.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
convert() { "$cli" convert "$@" > /dev/null; }

# All trees of 1..12 vertices (sparse6, including the orders 2, 4 and 8 whose padding
# is special) and all graphs of 1..7 vertices (graph6).
for n in $(seq 1 12); do nauty-gentreeg -q "$n"; done > trees.s6
for n in $(seq 1 7); do nauty-geng -q "$n"; done > graphs.g6

convert trees.s6 trees.drg
[ "$(head -1 trees.drg | tr -d '\r ')" = "$(wc -l < trees.s6)" ] || fail "library count"
[ "$(grep -c $'\r$' trees.drg)" = "$(wc -l < trees.drg)" ] || fail "library lines must end in CRLF"
convert trees.drg trees-back.s6
cmp trees.s6 trees-back.s6 || fail "sparse6 -> drg -> sparse6"

convert graphs.g6 graphs.drg
convert graphs.drg graphs-back.g6
cmp graphs.g6 graphs-back.g6 || fail "graph6 -> drg -> graph6"

# Edge lists: ours read back, and what nauty-showg -eq prints reads the same.
convert graphs.g6 graphs.edges
convert graphs.edges graphs-edges.g6
cmp graphs.g6 graphs-edges.g6 || fail "graph6 -> edges -> graph6"
nauty-showg -eq graphs.g6 > showg.edges
convert showg.edges graphs-showg.g6
cmp graphs.g6 graphs-showg.g6 || fail "showg edge list -> graph6"

# Between the two nauty formats we write what nauty writes.
convert trees.s6 trees.g6
nauty-copyg -gq trees.s6 > trees-nauty.g6
cmp trees.g6 trees-nauty.g6 || fail "sparse6 -> graph6 differs from nauty-copyg -g"
convert graphs.g6 graphs.s6
nauty-copyg -sq graphs.g6 > graphs-nauty.s6
cmp graphs.s6 graphs-nauty.s6 || fail "graph6 -> sparse6 differs from nauty-copyg -s"
[ "$(nauty-countg -q trees.g6 2>&1 | awk '{print $1; exit}')" = "$(wc -l < trees.s6)" ] ||
  fail "nauty-countg on our graph6"
# Random graphs on both sides of 64 vertices, sparse and dense, and through a library.
for p in 1/20 1/2; do
  for n in 40 64 65 130; do nauty-genrang -g -P"$p" -S"$n" "$n" 20 2> /dev/null; done
done > random.g6
convert random.g6 random.s6
nauty-copyg -sq random.g6 > random-nauty.s6
cmp random.s6 random-nauty.s6 || fail "random graphs: graph6 -> sparse6 differs from nauty-copyg -s"
convert random.g6 random.drg
convert random.drg random-back.s6
cmp random.s6 random-back.s6 || fail "random graphs: graph6 -> drg -> sparse6"

# The library form of one edge.
echo 'A_' > edge.g6
convert edge.g6 edge.drg
[ "$(sed 's/ *\r$//' edge.drg)" = $'1\nG1\n2\n2 0\n1 0' ] || fail "library text of one edge"

# Bad input: exit status 1, a message naming the place, the output left as it was.
echo keep > out.drg
expect_failure() {  # file, content, message
  printf '%b' "$2" > "$1"
  local status=0
  "$cli" convert "$1" out.drg 2> err.txt > /dev/null || status=$?
  [ "$status" = 1 ] || fail "$1: exit status $status"
  grep -qF -- "$3" err.txt || fail "$1: message '$(cat err.txt)' lacks '$3'"
  [ "$(cat out.drg)" = keep ] || fail "$1: output changed"
  ! compgen -G 'out.drg?*' > /dev/null || fail "$1: partial output left"
}
expect_failure short.g6 'A_\nD\n' 'short.g6 line 2: graph6 of 5 vertices needs 2 bytes'
expect_failure binary.s6 ':A\x01\n' 'binary.s6 line 1: a byte outside'
expect_failure huge.s6 ':~~~~~~~~\n' 'at most 10000000'
expect_failure bad.edges '3 1\n0 5\n' 'bad.edges line 2: vertex 5 outside 0..2'
expect_failure cut.drg '2\r\nA\r\n1\r\n0\r\n' 'states 2 graphs but holds 1'
expect_failure asym.drg '1\r\nA\r\n2\r\n2 0\r\n0\r\n' 'asym.drg graph 1 (A): the adjacency lists are not symmetric'
expect_failure short-lists.drg '1\r\nA\r\n3\r\n2 0\r\n1 0\r\n' 'short-lists.drg graph 1 (A): states 3 vertices but holds 2'
expect_failure nocount.drg 'hello\r\n' 'does not start with a graph count'
expect_failure graph.txt '' 'graph.txt: unknown format'

# A library graph that sparse6 and edge lists hold but that no reader here would take back.
awk 'BEGIN { printf "1\r\nBig\r\n10000001\r\n"; for (i = 0; i < 10000001; ++i) printf "0\r\n" }' > big.drg
for out in big.s6 big.edges; do
  status=0
  "$cli" convert big.drg "$out" 2> err.txt > /dev/null || status=$?
  [ "$status" = 1 ] && grep -qF 'at most 10000000 and 20000000 are read back' err.txt || fail "$out written"
  [ ! -e "$out" ] || fail "$out left behind"
done
rm big.drg

ln -s /dev/zero zero.g6
status=0
"$cli" convert zero.g6 out.drg 2> err.txt > /dev/null || status=$?
[ "$status" = 1 ] && grep -qF 'zero.g6: is not a regular file' err.txt || fail "a device as input"
# A named pipe has no writer: convert must refuse it, not wait for one.
for ext in drg g6 s6 edges; do
  mkfifo "pipe.$ext"
  status=0
  timeout 20 "$cli" convert "pipe.$ext" out.drg 2> err.txt > /dev/null || status=$?
  [ "$status" = 1 ] && grep -qF "pipe.$ext: is not a regular file" err.txt || fail "a named pipe as .$ext input (status $status)"
  rm "pipe.$ext"
done
status=0
"$cli" convert missing.g6 out.drg 2> err.txt > /dev/null || status=$?
[ "$status" = 1 ] && grep -qF 'missing.g6: cannot be read' err.txt || fail "missing input"
printf '1\r\nL\r\n1\r\n1 0\r\n' > loop.drg
status=0
"$cli" convert loop.drg loop.g6 2> err.txt > /dev/null || status=$?
[ "$status" = 1 ] && grep -qF 'loop.drg graph 1 (L): graph6 cannot hold the loop' err.txt || fail "loop into graph6"
[ ! -e loop.g6 ] || fail "loop.g6 written"
convert loop.drg loop.s6
convert loop.s6 loop-back.drg
[ "$(sed -e 2d -e 's/ *\r$//' loop.drg)" = "$(sed -e 2d -e 's/ *\r$//' loop-back.drg)" ] || fail "a loop through sparse6"
status=0
"$cli" convert trees.drg trees.drg 2> err.txt > /dev/null || status=$?
[ "$status" = 1 ] && grep -qF 'is the input file itself' err.txt || fail "converting a file onto itself"
echo "convert: all checks passed"
