#!/usr/bin/env bash
# The first hunt's hints across real restarts on one data folder: a hunt left half-way shows
# them again from the start, a SKIP ends them for every later start, and the bullet camera's
# hint still waits after the controls were taught.
set -eu
bin=$1
tests=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
hunt='set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
frames 2'
cat > "$dir/half.ws" <<WS
$hunt
expect FirstHuntTips.step == 0
axis "Mouse X" 0.1
frames 10
axis "Mouse X" 0
frames 5
expect FirstHuntTips.step == 1
WS
cat > "$dir/skip.ws" <<WS
$hunt
expect FirstHuntTips.step == 0
expect @UI/FirstHuntTips/Look.activeSelf == true
click @UI/FirstHuntTips/Look/Card/Skip
frames 1
expect store.FirstHuntTips == 5
WS
cat > "$dir/gone.ws" <<WS
$hunt
expect FirstHuntTips.step == -1
expect @UI/FirstHuntTips/Look.activeSelf == false
WS
cat > "$dir/taught.ws" <<WS
$hunt
expect FirstHuntTips.step == 4
expect FirstHuntTips.showing == false
WS
run() { "$bin" script "$dir/$1" --assets "$tests/../assets" --data-dir "$dir/data"; }
run half.ws
run skip.ws
run gone.ws
run gone.ws
# A player who was taught the controls and quit before any bullet camera.
rm -rf "$dir/data"
cat > "$dir/four.ws" <<WS
store-set FirstHuntTips 4
WS
run four.ws
run taught.ws
echo "tips restart: all passed"
