#!/usr/bin/env bash
# A game controller in a real window (Xvfb): SDL's virtual controller is plugged in through
# the window console's `vpad` lines, so its presses come through SDL's own controller events.
# The pad moves the menu's focus and presses a button, B goes back, then in a hunt the right
# trigger fires, the right stick looks, and pulling the pad out is noticed.
set -u
bin=$1
tests=$2
. "$(dirname "$0")/lib/window_test.sh"
window_test_begin
start_xvfb "$dir" || exit 1
start_window_game "$bin" "$dir"
sleep 1

console "load 2"
sleep 1
console "set MainMenu.dailyRewardsss.activeSelf false"
console "vpad attach"
sleep 0.5
if grep -qF "CONSOLE: vpad attach -> vpad: " "$dir/log"; then
  echo "skipped: this SDL has no virtual controller ($(grep -F 'CONSOLE: vpad attach' "$dir/log" | tail -1))"
  exit 0
fi
check_reply pad.connected true "the virtual controller is plugged in"
grep -qF 'INPUT: game controller' "$dir/log" || { echo "FAIL: no log line for the controller"; fails=$((fails + 1)); }

# From PLAY down to SETTINGS, A opens it, B comes back.
console "call @Canvas/MainPanel/Play.Button.Select"
console "vpad press Down"
sleep 0.5
check_reply pad.focus Canvas/MainPanel/Settings "the D-pad moves the focus"
console "vpad press A"
sleep 0.5
check_reply @Canvas/SettingsPanel.activeSelf true "A presses the focused button"
console "vpad press B"
sleep 0.5
check_reply @Canvas/SettingsPanel.activeSelf false "B goes back"
check_reply @Canvas/MainPanel.activeSelf true "back on the main panel"

# A hunt: the right trigger fires one shot, the right stick turns the view.
console "set MainMenu.currentMode 0"
console "set MainMenu.currentLevel 1"
console "set MainMenu.UnlockLevels 1"
console "load 3"
console "until gameManager.infoPanel.activeSelf == true within 30"
console "click @UI/infoPanel/Start"
sleep 1.5
check_reply gameManager.ammo 12 "level 1's twelve rounds"
console "vpad axis RT 1"
sleep 0.5
console "vpad axis RT 0"
sleep 0.3
check_reply gameManager.ammo 11 "the right trigger fires"
console "vpad axis RX 1"
sleep 0.5
console "vpad axis RX 0"
console "print FPSController.rotationXtemp"
sleep 0.3
turned=$(grep -F "CONSOLE: print FPSController.rotationXtemp ->" "$dir/log" | tail -1 | sed 's/.*-> //')
if ! awk -v v="$turned" 'BEGIN { exit !(v != "" && v > 5) }'; then
  echo "FAIL: the right stick did not turn the view ($turned degrees)"
  fails=$((fails + 1))
fi

console "vpad detach"
sleep 0.5
check_reply pad.connected false "pulled out"

if [ "$fails" != 0 ]; then
  echo "--- log"; grep -F "CONSOLE:\|INPUT:" "$dir/log" | tail -40
  exit 1
fi
echo "window gamepad: all passed"
