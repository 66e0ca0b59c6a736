#!/usr/bin/env bash
# cmake --install into a scratch prefix puts every file in its standard place, and the
# desktop files pass their validators. Arguments: the build folder, then the files
# (relative to the prefix) that must be there.
set -euo pipefail
build=$1
shift
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cmake --install "$build" --prefix "$prefix" > /dev/null
for file in "$@"; do
  [ -e "$prefix/$file" ] || fail "$file not installed"
done
desktop-file-validate "$prefix/share/applications/quenlor.desktop" || fail "desktop file"
xmllint --noout "$prefix/share/icons/hicolor/scalable/apps/quenlor.svg" || fail "icon"
xmllint --noout "$prefix/share/mime/packages/quenlor.xml" || fail "MIME types"
"$prefix/bin/quenlor-cli" --help > /dev/null || fail "installed quenlor-cli does not run"
# The commands with Qt run in the part in libexec: batch answers its own usage from there.
usage=$("$prefix/bin/quenlor-cli" batch 2>&1 || true)
[[ "$usage" == *"usage: quenlor-cli batch "* ]] || fail "installed quenlor-cli does not reach its Qt part"
if [ -e "$prefix/bin/quenlor" ]; then
  "$prefix/bin/quenlor" --version | grep -q '^quenlor ' || fail "installed quenlor does not answer --version"
fi
# The installed workspace runs its plug-ins through the links: a generator writes a library.
gen="$prefix/share/quenlor/workspace/Plugins/Gener/random-trees"
if [ -e "$gen" ]; then
  "$gen" "$prefix/new.drg" 3 5 1 || fail "linked generator"
  [ "$("$prefix/bin/quenlor-cli" index "$prefix/new.drg" | grep -c '"name"')" = 3 ] || fail "generated library"
  "$prefix/bin/quenlor-cli" batch "$prefix/new.drg" 1 "$prefix/new.drg" > "$prefix/batch.tsv" || fail "installed batch"
fi
echo "install: all checks passed"
