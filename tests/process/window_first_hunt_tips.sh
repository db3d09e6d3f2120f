#!/usr/bin/env bash
# A new player's first hunt in a real window (Xvfb, the mouse sent by xdotool): the hints of
# level 1 move on as the player drags the view, taps SCOPE, rolls the wheel, and SKIP on the
# FIRE card ends them without a shot. The game started again on the same data folder shows
# them no more. The developer console sets the hunt up and reads the state back through the
# log; where a control lies is asked of the game (`.screenCenter`), as a person sees it.
set -u
bin=$1
tests=$2
. "$(dirname "$0")/lib/window_test.sh"
window_test_begin
start_xvfb "$dir" || exit 1

start_game() {
  start_window_game "$bin" "$dir"
  # The launch runs its course to the menu first (the splash, perhaps an advertisement), so
  # that it cannot replace the hunt loaded next.
  wait_for_menu
}
hunt() {
  console "set MainMenu.currentMode 0"
  console "set MainMenu.currentLevel 1"
  console "set MainMenu.UnlockLevels 1"
  console "load 3"
  console "until gameManager.infoPanel.activeSelf == true within 30"
  console "click @UI/infoPanel/Start"
  sleep 1
}

start_game
hunt
check FirstHuntTips.step 0 "the first hint is up"
check @UI/FirstHuntTips/Look/Card/Line.Text.text 'Drag to look around' "it says how to look"
# A drag on open ground, 80 px right.
xdotool mousemove --window "$wid" 700 250
xdotool mousedown 1
sleep 0.2
for x in 720 740 760 780; do xdotool mousemove --window "$wid" $x 250; sleep 0.05; done
xdotool mouseup 1
sleep 0.8
check FirstHuntTips.step 1 "the drag moved the hints on"
tap UI/HUD/Zoom
check Gun.ins.Zooming true "SCOPE beside its card took the tap"
check FirstHuntTips.step 2 "the scope moved the hints on"
xdotool mousemove --window "$wid" 500 300
xdotool click 4
sleep 0.8
check FirstHuntTips.step 3 "a wheel notch moved the hints on"
tap UI/FirstHuntTips/Fire/Card/Skip
check FirstHuntTips.step -1 "SKIP ended the hints"
check FirstHuntTips.showing false "no card after SKIP"
check gameManager.ammo 12 "SKIP fired nothing"
check store.FirstHuntTips 5 "SKIP is stored"
console "store-flush"
sleep 0.5
stop_game

start_game
hunt
check FirstHuntTips.step -1 "a new start shows no hint"
check @UI/FirstHuntTips/Look.activeSelf false "no card on a new start"

if [ "$fails" != 0 ]; then
  echo "--- log"; grep -F "CONSOLE:" "$dir/log" | tail -40
  exit 1
fi
echo "window first hunt tips: all passed"
