#!/usr/bin/env bash
# Peak memory of the commands that write a whole document (render to GraphML, DOT and TikZ, show,
# text, table, duplicates) against the size of their input, whole processes.
# Usage: bench/files/output-memory.sh BUILD_DIR [VERTICES] [GRAPHS]
#   VERTICES: the order of the path drawn and shown (default 1000000);
#   GRAPHS: the one-vertex graphs duplicates groups (default 2000000).
# Prints, per command, the input's size, the peak resident set (/usr/bin/time -f %M), their ratio
# and the ratio less the program's own size (the first row, a one-vertex library): the goal is at
# most 4 for each.
set -euo pipefail
build=$(realpath "$1")
cli=$build/cli/quenlor-cli
order=${2:-1000000}
graphs=${3:-2000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

printf '1\r\nPoint\r\n1\r\n0\r\n' > point.drg
/usr/bin/python3 - "$order" "$graphs" <<'PY'
import sys
n, m = int(sys.argv[1]), int(sys.argv[2])
with open("path.edges", "w") as f:
    f.write(f"{n} {n - 1}\n")
    f.write("".join(f"{v} {v + 1}\n" for v in range(n - 1)))
with open("points.drg", "wb") as f:
    f.write(f"{m}\r\n".encode())
    f.write(b"*".join(f"{k}\r\nP\r\n1\r\n0\r\n".encode() if k > 1 else b"P\r\n1\r\n0\r\n" for k in range(1, m + 1)))
PY
"$cli" convert path.edges path.drg > /dev/null

printf '%-24s %12s %12s %8s %8s\n' command "input KiB" "peak KiB" ratio "ratio-0"
base=0
row() {  # label input command...
  local label=$1 in=$2 kib peak
  shift 2
  kib=$(( $(stat -c %s "$in") / 1024 ))
  /usr/bin/time -o rss.txt -f %M "$cli" "$@" > /dev/null 2> err.txt || { cat err.txt; exit 1; }
  peak=$(tail -1 rss.txt)
  [ "$base" -eq 0 ] && base=$peak
  printf '%-24s %12s %12s %8s %8s\n' "$label" "$kib" "$peak" \
    "$(awk -v p="$peak" -v k="$kib" 'BEGIN { printf "%.2f", p / (k > 0 ? k : 1) }')" \
    "$(awk -v p="$peak" -v b="$base" -v k="$kib" 'BEGIN { printf "%.2f", (p - b) / (k > 0 ? k : 1) }')"
}
row "text (program alone)" point.drg text point.drg 1
row "render .graphml" path.drg render path.drg 1 out.graphml
row "render .dot" path.drg render path.drg 1 out.dot
row "render .tex" path.drg render path.drg 1 out.tex --large
row "show" path.drg show path.drg 1
row "text" path.drg text path.drg 1
row "table" path.drg table path.drg --columns order,size
row "duplicates" points.drg duplicates points.drg
