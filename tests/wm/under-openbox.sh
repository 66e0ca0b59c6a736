#!/usr/bin/env bash
# Runs a window test on a display of its own (Xvfb, 1600x1000) with a window manager
# (openbox), as a person's desktop has one: maximising, focus and keys go through it.
# Exits 77 (skipped) where these programs are missing. Arguments: the test program and
# its own arguments.
set -euo pipefail
for program in Xvfb openbox xdotool; do
  if ! command -v "$program" > /dev/null; then
    echo "SKIP: $program is not installed (scripts/install-deps installs it)"
    exit 77
  fi
done
scratch=$(mktemp -d)
xvfb=""
openbox=""
cleanup() {
  [ -n "$openbox" ] && kill "$openbox" 2> /dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null || true
  wait 2> /dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
# Xvfb picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3> "$scratch/display" 2> "$scratch/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "Xvfb did not start:"; cat "$scratch/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$scratch/display")"
openbox --sm-disable > "$scratch/openbox.log" 2>&1 &
openbox=$!
# The window manager is up once it answers for the desktops.
for _ in $(seq 100); do xdotool get_num_desktops > /dev/null 2>&1 && break; sleep 0.1; done
xdotool get_num_desktops > /dev/null 2>&1 || { echo "openbox did not start:"; cat "$scratch/openbox.log"; exit 1; }
# Under LeakSanitizer the system libraries' own leftovers are let go (tests/lsan.supp), also
# when the caller has not said so.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")/.." && pwd)/lsan.supp}"
QT_QPA_PLATFORM=xcb "$@"
