#!/usr/bin/env bash
# A player's hunt in a real window (Xvfb, keys and mouse sent by xdotool): Escape pauses and
# resumes, the right button toggles the scope, a wheel notch is one zoom step, and a drag on
# the zoom slider leaves the view where it was. The developer console sets the hunt up and
# reads the state back through the log.
set -u
bin=$1
tests=$2
. "$(dirname "$0")/lib/window_test.sh"
window_test_begin
start_xvfb "$dir" || exit 1
start_window_game "$bin" "$dir"
sleep 1

console "set MainMenu.currentMode 0"
console "set MainMenu.currentLevel 1"
console "set MainMenu.UnlockLevels 1"
console "load 3"
console "until gameManager.infoPanel.activeSelf == true within 30"
console "click @UI/infoPanel/Start"
sleep 1
check_reply gameManager.HUD.activeSelf true "the hunt started"

xdotool key Escape
sleep 1
check_reply gameManager.LevelPausePanel.activeSelf true "Escape pauses"
# The pause shows an advertisement when one is loaded: over it the key does nothing.
console "print AdSdk.showing"
if grep -qF 'CONSOLE: print AdSdk.showing -> interstitial' "$dir/log"; then
  xdotool key Escape
  sleep 1
  check_reply PauseKey.canResume false "over the advertisement"
  check_reply gameManager.LevelPausePanel.activeSelf true "over the advertisement the pause stays"
  console "ads finish"
  sleep 0.5
fi
xdotool key Escape
sleep 1
check_reply gameManager.LevelPausePanel.activeSelf false "Escape again resumes"

# The right button over open ground, twice.
xdotool mousemove --window "$wid" 400 400
xdotool click 3
sleep 0.5
check_reply Gun.ins.Zooming true "right click raises the scope"
xdotool click 3
sleep 0.5
check_reply Gun.ins.Zooming false "right click again lowers it"

# One notch of the wheel away from the player: step 1, the scope up.
xdotool click 4
sleep 0.5
check_reply @UI/HUD/ScopeSlider.Slider.value 1 "a wheel notch is one zoom step"
check_reply Gun.ins.Zooming true "zooming in raises the scope"

# And back out: step 0, the scope down.
xdotool click 5
sleep 0.5
check_reply Gun.ins.Zooming false "zooming out to 0 lowers the scope"

# A drag on the zoom slider (50 px from the right edge, 160 to 440 px from the top), 40 px
# left and 180 px up: as a look it would turn the view by tens of degrees; only the scope's
# sway (a fraction of a degree) may move it.
x0=$(read_value FPSController.rotationXtemp)
y0=$(read_value FPSController.rotationYtemp)
xdotool mousemove --window "$wid" 1230 400
xdotool mousedown 1
sleep 0.2
for y in 380 340 300 260 220; do xdotool mousemove --window "$wid" $((1230 - (400 - y) / 4)) $y; sleep 0.05; done
xdotool mouseup 1
sleep 0.5
x1=$(read_value FPSController.rotationXtemp)
y1=$(read_value FPSController.rotationYtemp)
slider=$(read_value @UI/HUD/ScopeSlider.Slider.value)
if ! awk -v a="$x0" -v b="$x1" -v c="$y0" -v d="$y1" \
    'BEGIN { dx = a - b; dy = c - d; exit !(a != "" && b != "" && dx < 5 && dx > -5 && dy < 5 && dy > -5) }'; then
  echo "FAIL: a drag on the zoom slider turned the view from ($x0, $y0) to ($x1, $y1) degrees"
  fails=$((fails + 1))
fi
if ! awk -v v="$slider" 'BEGIN { exit !(v != "" && v > 2) }'; then
  echo "FAIL: the drag did not move the zoom slider (value $slider)"
  fails=$((fails + 1))
fi
# The same drag on open ground turns the view.
xdotool mousemove --window "$wid" 400 400
xdotool mousedown 1
sleep 0.2
for x in 420 440 460 480; do xdotool mousemove --window "$wid" $x 400; sleep 0.05; done
xdotool mouseup 1
sleep 0.5
x2=$(read_value FPSController.rotationXtemp)
if ! awk -v a="$x1" -v b="$x2" 'BEGIN { exit !(b - a > 5) }'; then
  echo "FAIL: a drag on open ground did not turn the view ($x1 to $x2 degrees)"
  fails=$((fails + 1))
fi

if [ "$fails" != 0 ]; then
  echo "--- log"; grep -F "CONSOLE:" "$dir/log" | tail -40
  exit 1
fi
echo "window hunt controls: all passed"
