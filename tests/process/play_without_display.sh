#!/usr/bin/env bash
# The main command on a machine without a display plays level 1 headless with the autoplayer,
# says how it ended and, where an offscreen GL context exists, keeps a picture of the last kill.
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --data-dir "$work/data" 2>/dev/null)
status=$?
[ $status = 0 ] || { echo "status $status, expected 0:"; echo "$out"; exit 1; }
echo "$out" | grep -q '^No display found' || { echo "no word about the missing display:"; echo "$out"; exit 1; }
echo "$out" | grep -Eq '^Level 1: completed in [0-9.]+ game s' || { echo "no completed outcome:"; echo "$out"; exit 1; }
if echo "$out" | grep -q '^(no picture'; then
  echo "no GL context here; the picture was skipped"
else
  [ -s wildscope-last-kill.png ] || { echo "the last-kill picture is missing:"; echo "$out"; exit 1; }
  [ "$(head -c 4 wildscope-last-kill.png | tail -c 3)" = PNG ] || { echo "the picture is not a PNG"; exit 1; }
fi
# The player's own progress is not touched by the demo.
[ ! -e "$work/data/settings.db" ] || { echo "the demo wrote the player's settings store"; exit 1; }
echo "1 passed, 0 failed"
