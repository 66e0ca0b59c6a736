#!/usr/bin/env bash
# quenlor-cli links no Qt, and the commands that need Qt still run through the part it execs,
# with the same output, errors and exit status as that part run directly.
# usage: qt-part.sh QUENLOR_CLI QUENLOR_CLI_QT DATA_DIR GUI(ON|OFF)
set -uo pipefail
cli=$1
part=$2
data=$(realpath "$3")
gui=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

needed() { readelf -d "$1" | awk '/\(NEEDED\)/ { gsub(/[][]/, "", $NF); print $NF }'; }
needed "$cli" > "$work/cli.needed" || fail "readelf $cli"
grep -q '^libc\.so' "$work/cli.needed" || fail "no NEEDED entries read from $cli"
if grep -i 'qt' "$work/cli.needed"; then fail "quenlor-cli links Qt"; fi
needed "$part" | grep -q '^libQt6Core\.so' || fail "quenlor-cli-qt does not link Qt Core"

# Same stdout, stderr and exit status through quenlor-cli as from the part itself; the
# outputs name files in the folder of the run, so each side writes into its own copy.
same() {
  local name=$1
  shift
  mkdir -p "$work/a/$name" "$work/b/$name"
  (cd "$work/a/$name" && "$cli" "$@" > out 2> err; echo "exit $?" >> err)
  (cd "$work/b/$name" && "$part" "$@" > out 2> err; echo "exit $?" >> err)
  diff -r "$work/a/$name" "$work/b/$name" || fail "$name differs through quenlor-cli"
}
lib="$data/examples.drg"
same batch-usage batch
same batch-bad-graph batch "$lib" 0 "$lib"
same batch batch "$lib" 1 "$lib" --out out.tsv
[ -s "$work/a/batch/out.tsv" ] || fail "batch wrote no results"
same render-usage render "$lib"
same gallery-usage gallery
if [ "$gui" = ON ]; then
  same render-svg render "$lib" 1 pic.svg
  xmllint --noout "$work/a/render-svg/pic.svg" || fail "render wrote no SVG"
  grep -q '"format": *"svg"' "$work/a/render-svg/out" || fail "render printed no svg record"
  same render-png render "$lib" 2 pic.png
  [ "$(head -c 4 "$work/a/render-png/pic.png" | tail -c 3)" = PNG ] || fail "render wrote no PNG"
fi
grep -q '^exit 0$' "$work/a/batch/err" || fail "batch failed"
echo "qt part: all checks passed"
