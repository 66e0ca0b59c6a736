#!/usr/bin/env bash
# Under a window manager, what the stay-on-top "Creating Library..." dialog opens (its file
# dialog, a message box) must stack above it; a window that does not stay on top opens behind
# it there. The real program, driven by keys. Run as: under-openbox.sh wm-stacking.sh QUENLOR
# WORKSPACE
set -euo pipefail
program=$1
workspace=$2
command -v xprop > /dev/null || { echo "SKIP: xprop is not installed (scripts/install-deps installs it)"; exit 77; }
ws=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  rm -rf "$ws"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# The first visible window named $1 (an anchored pattern), waited for up to a minute.
window() {
  local found="" tries=0
  while [ -z "$found" ] && [ $tries -lt 300 ]; do
    found=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1 || true)
    [ -n "$found" ] || sleep 0.2
    tries=$((tries + 1))
  done
  echo "$found"
}
# Whether window $1 stands above window $2 in the window manager's stacking order.
above() {
  local order
  order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  local upper lower i=0
  for id in $order; do
    i=$((i + 1))
    [ $((id)) -eq "$1" ] && upper=$i
    [ $((id)) -eq "$2" ] && lower=$i
  done
  [ -n "${upper:-}" ] && [ -n "${lower:-}" ] && [ "$upper" -gt "$lower" ]
}

cp -r "$workspace/." "$ws/"
cd "$ws"
sleep 1  # openbox answers a moment before it manages windows
"$program" data/examples.drg > /dev/null 2>&1 &
pids+=($!)
main=$(window '^ Quenlor \(MDI Version\)$')
[ -n "$main" ] || fail "no main window"
xdotool windowactivate --sync "$main"
xdotool key --delay 200 alt+t g Return
dialog=$(window '^Creating Library\.\.\.$')
[ -n "$dialog" ] || fail "no Creating Library dialog"
xdotool windowactivate --sync "$dialog"

# "Brouse", four Tabs after the first edit.
xdotool key --delay 100 Tab Tab Tab Tab space
files=$(window '^Choose new library$')
[ -n "$files" ] || fail "no file dialog"
sleep 0.5
above "$files" "$dialog" || fail "the file dialog opened behind Creating Library"
xdotool key Escape
timeout 30 sh -c "while xdotool search --onlyvisible --name '^Choose new library$' > /dev/null 2>&1; do sleep 0.2; done"

# A maximum that is no number: the minimum's arrow reports it in a box.
xdotool windowactivate --sync "$dialog"
# The focus is back on "Brouse": three fields up is the maximum, one more the minimum.
xdotool key --delay 100 shift+Tab shift+Tab shift+Tab ctrl+a x shift+Tab Up
box=$(window '^Error$')
[ -n "$box" ] || fail "no message box"
sleep 0.5
above "$box" "$dialog" || fail "the message box opened behind Creating Library"
echo "wm-stacking: boxes and dialogs of Creating Library stack above it"
