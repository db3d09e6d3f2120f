#!/usr/bin/env bash
# The settings across real restarts on one data folder: what the player set in the panel is
# read back by the next start, and a confirmed RESET PROGRESS erases the progress for good
# while every setting survives it and the restart after it.
set -eu
bin=$1
tests=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat > "$dir/set.ws" <<'WS'
load 2
frames 2
set MainMenu.dailyRewardsss.activeSelf false
click @Canvas/MainPanel/Settings
click @Canvas/SettingsPanel/Card/Invert/Choice
click @Canvas/SettingsPanel/Card/Numbers/Choice
set @Canvas/SettingsPanel/Card/MusicVolume/Slider.Slider.value 35
set @Canvas/SettingsPanel/Card/EffectsVolume/Slider.Slider.value 60
set @Canvas/SettingsPanel/Card/Look/Slider.Slider.value 180
click @Canvas/SettingsPanel/Card/Detail/Choice
store-set levelsUnlock 9
store-set reward 2500
WS
cat > "$dir/read.ws" <<'WS'
load 2
frames 2
set MainMenu.dailyRewardsss.activeSelf false
click @Canvas/MainPanel/Settings
frames 1
expect @Canvas/SettingsPanel/Card/Invert/Choice/Label.Text.text == "ON"
expect @Canvas/SettingsPanel/Card/Numbers/Choice/Label.Text.text == "1.234,5"
expect @Canvas/SettingsPanel/Card/MusicVolume/Value.Text.text == "35 %"
expect @Canvas/SettingsPanel/Card/EffectsVolume/Value.Text.text == "60 %"
expect @Canvas/SettingsPanel/Card/Look/Value.Text.text == "180 %"
expect @Canvas/SettingsPanel/Card/Detail/Choice/Label.Text.text == "100 %"
expect audio.music == 0.35
expect audio.effects == 0.6
WS
cat > "$dir/reset.ws" <<'WS'
load 2
frames 2
expect store.levelsUnlock == 9
expect @Canvas/TopBar/CashPill/CashText.Text.text == "2.500"
set MainMenu.dailyRewardsss.activeSelf false
click @Canvas/MainPanel/Settings
click @Canvas/SettingsPanel/Card/Reset
click @Canvas/SettingsPanel/ResetConfirm/Card/Yes
frames 2
WS
cat > "$dir/fresh.ws" <<'WS'
load 2
frames 2
expect stored.levelsUnlock == false
expect store.reward == 200
expect store._Diamonds == 505
WS
run() { "$bin" script "$dir/$1" --assets "$tests/../assets" --data-dir "$dir/data"; }
run set.ws
run read.ws
run reset.ws
run fresh.ws
run read.ws
echo "settings restart: all passed"
