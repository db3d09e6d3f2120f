#!/usr/bin/env bash
# The kill replay in a real window (Xvfb, the mouse sent by xdotool): level 1 played by the
# autoplayer at the window's own uneven frame times, then REPLAY clicked on the complete
# panel. The replayed kill reaches the hunt's state checksum, the x-ray comes up on the way,
# and the replay ends on the panel having paid nothing.
set -u
bin=$1
tests=$2
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "skipped: Xvfb or xdotool is missing"
  exit 0
fi
dir=$(mktemp -d)
gpid="" xpid=""
cleanup() {
  [ -n "$gpid" ] && kill "$gpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
# A free display number.
n=71
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
export DISPLAY=:$n
Xvfb "$DISPLAY" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.2; done
"$bin" --assets "$tests/../assets" --data-dir "$dir/data" --verbose >"$dir/out" 2>"$dir/log" &
gpid=$!
wid=""
for _ in $(seq 150); do
  wid=$(xdotool search --name Wildscope 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  sleep 0.2
done
[ -n "$wid" ] || { echo "no game window"; cat "$dir/out" "$dir/log"; exit 1; }
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
sleep 1

# One console line: open it with the key under Escape, type, run, close it the same way.
console() {
  xdotool key grave
  sleep 0.3
  xdotool type --delay 5 "$1"
  xdotool key Return
  sleep 0.3
  xdotool key grave
  sleep 0.3
}
fails=0
# Expect the log's reply to the console line `print WORD` to be VALUE.
check() {
  console "print $1"
  sleep 0.3
  if ! grep -qF "CONSOLE: print $1 -> $2" "$dir/log"; then
    echo "FAIL: $3: $1 is not $2 ($(grep -F "CONSOLE: print $1 ->" "$dir/log" | tail -1))"
    fails=$((fails + 1))
  fi
}

read_value() {
  console "print $1"
  grep -F "CONSOLE: print $1 ->" "$dir/log" | tail -1 | sed 's/.*-> //'
}
# Clicks the control at the object's screen centre (the console's origin is bottom-left).
click_object() {
  local c x y
  c=$(read_value "$1.screenCenter" | tr -d '()' | tr ',' ' ')
  read -r x y _ <<<"$c"
  x=${x%.*} y=${y%.*}
  [ -n "$x" ] && [ -n "$y" ] || { echo "FAIL: no screen place for $1"; fails=$((fails + 1)); return; }
  xdotool mousemove --window "$wid" "$x" $((720 - y))
  sleep 0.2
  xdotool click 1
  sleep 0.5
}
# Waits (up to $2 seconds) for the console word $1 to read $3.
wait_for() {
  for _ in $(seq $(($2 * 2))); do
    [ "$(read_value "$1")" = "$3" ] && return 0
    sleep 0.5
  done
  echo "FAIL: $1 did not become $3 within $2 s (it reads $(read_value "$1"))"
  fails=$((fails + 1))
  return 1
}

console "set MainMenu.currentMode 0"
console "set MainMenu.currentLevel 1"
console "set MainMenu.UnlockLevels 1"
console "load 3"
console "until gameManager.infoPanel.activeSelf == true within 30"
console "autoplay on"
wait_for gameManager.LevelCompletePanel.activeSelf 300 true
console "autoplay off"
check replay.available true "the hunt's kill can be replayed"
wait_for @UI/LevelCompletePanel/DoubleOffer/NoThanks.active 30 true
click_object @UI/LevelCompletePanel/DoubleOffer/NoThanks
check @UI/LevelCompletePanel/RewardView/KillReplay.active true "REPLAY is on the reward view"
kill=$(read_value replay.kill)
cash=$(read_value store.reward)
click_object @UI/LevelCompletePanel/RewardView/KillReplay
wait_for replay.phase 120 xray
wait_for replay.phase 180 done
check replay.replayed "$kill" "the replayed kill's checksum is the hunt's"
check store.reward "$cash" "the replay paid nothing"
check gameManager.LevelCompletePanel.activeSelf true "the replay ends on the complete panel"

if [ "$fails" != 0 ]; then
  echo "--- log"; grep -v -F -e "CONSOLE: print replay.phase" -e "CONSOLE: print gameManager.LevelComplete" "$dir/log" | grep -i -e "CONSOLE:" -e "REPLAY" -e "focus" -e "SCENE" -e "warn" | tail -60
  exit 1
fi
echo "window kill replay: all passed"
