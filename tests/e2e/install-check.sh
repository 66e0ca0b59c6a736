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
echo "install: all checks passed"
