#!/usr/bin/env bash
# scripts/run-demo starts the program in the demo workspace with the sample libraries open.
# It runs from a scratch copy whose install, configure and build steps are stand-ins, and
# whose program records where and with what it was started. Argument: the source folder.
set -euo pipefail
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$scratch/scripts" "$scratch/bin" "$scratch/build/workspace"
cp "$source/scripts/run-demo" "$scratch/scripts/"
printf '#!/bin/sh\nexit 0\n' > "$scratch/scripts/install-deps"
printf '#!/bin/sh\nexit 0\n' > "$scratch/bin/cmake"
printf '#!/bin/sh\necho "$PWD" > "%s/started"\nfor a in "$@"; do echo "$a" >> "%s/started"; done\n' \
  "$scratch" "$scratch" > "$scratch/build/quenlor"
chmod +x "$scratch/scripts/install-deps" "$scratch/bin/cmake" "$scratch/build/quenlor"
PATH="$scratch/bin:$PATH" "$scratch/scripts/run-demo" > /dev/null
[ -f "$scratch/started" ] || fail "the program was not started"
{
  read -r folder
  [ "$folder" = "$scratch/build/workspace" ] || fail "started in $folder"
  files=0
  while read -r file; do
    case "$file" in
      *.drg) [ -f "$source/workspace/$file" ] || fail "$file is no library of the demo workspace" ;;
      *) fail "unexpected argument $file" ;;
    esac
    files=$((files + 1))
  done
  [ "$files" -ge 2 ] || fail "the sample libraries are not opened ($files given)"
} < "$scratch/started"
grep -qx 'data/examples.drg' "$scratch/started" || fail "examples.drg not opened"
grep -qx 'data/trees.drg' "$scratch/started" || fail "trees.drg not opened"
echo "run-demo: starts in the workspace with the sample libraries"
