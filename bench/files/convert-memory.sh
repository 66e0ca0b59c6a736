#!/usr/bin/env bash
# Peak memory of quenlor-cli convert against the size of its input, whole processes.
# Usage: bench/files/convert-memory.sh BUILD_DIR [VERTICES]   (the large tree's order, at most and by default 1000000)
# Prints, per conversion, the input's size, convert's peak resident set (/usr/bin/time -f %M) and
# their ratio; the first row, a one-edge file, is the program's own size.
set -euo pipefail
build=$(realpath "$1")
cli=$build/cli/quenlor-cli
gener=$build/workspace/Plugins/Gener
order=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

echo 'A_' > edge.g6
# A complete graph as one graph6 line, just under the edge bound (6000 vertices, 17,997,000 edges).
/usr/bin/python3 - <<'EOF'
n = 6000
bits = n * (n - 1) // 2
body = bytearray([63 + 63]) * (bits // 6)
if bits % 6:
    body.append(63 + ((1 << (bits % 6)) - 1 << (6 - bits % 6)))
with open("dense.g6", "wb") as f:
    f.write(bytes([126, 63 + (n >> 12), 63 + ((n >> 6) & 63), 63 + (n & 63)]) + bytes(body) + b"\n")
EOF
"$gener/random-trees" --seed 7 --count 1 big.drg "$order" "$order" 1 > /dev/null
"$cli" convert big.drg big.s6 > /dev/null
"$cli" convert big.drg big.edges > /dev/null
nauty-gentreeg -q 20 > trees20.s6
"$cli" convert trees20.s6 trees20.drg > /dev/null

printf '%-28s %12s %12s %8s\n' conversion "input KiB" "peak KiB" ratio
row() {  # input output
  local in=$1 out=$2 kib peak
  kib=$(( $(stat -c %s "$in") / 1024 ))
  /usr/bin/time -o rss.txt -f %M "$cli" convert "$in" "$out" > /dev/null
  peak=$(tail -1 rss.txt)
  printf '%-28s %12s %12s %8s\n' "$in -> ${out##*.}" "$kib" "$peak" \
    "$(awk -v p="$peak" -v k="$kib" 'BEGIN { printf "%.2f", p / (k > 0 ? k : 1) }')"
}
row edge.g6 out.s6
row dense.g6 out.s6
row dense.g6 out.drg
row big.s6 out.drg
row big.edges out.drg
row big.drg out.s6
row big.drg out.drg
row trees20.drg out.s6
row trees20.s6 out.drg
