#! args --assets $TESTS/../assets
# The settings panel's LOOK SPEED slider shows the stored look sensitivity and stores what the player
# drags it to, in steps of 5 %, from 25 to 300; the next hunt turns by it.
load 2
frames 2
# The daily calendar greets a first start: put away.
set MainMenu.dailyRewardsss.activeSelf false
click @Canvas/MainPanel/Settings
frames 1
expect @Canvas/SettingsPanel.active == true
expect @Canvas/SettingsPanel/Card/Look/Slider.Slider.value == 100
expect @Canvas/SettingsPanel/Card/Look/Value.Text.text == "100 %"
expect stored.LookSensitivity == false
# The slider runs from x 891 to 1071 at 530 px up: a drag from 100 % to its 175/275 point.
pointer 940 530
hold Mouse0
frames 2
pointer 1006 530
frames 2
release Mouse0
frames 1
expect store.LookSensitivity == 200
expect @Canvas/SettingsPanel/Card/Look/Slider.Slider.value == 200
expect @Canvas/SettingsPanel/Card/Look/Value.Text.text == "200 %"
# Values between the steps go to the nearest step; past the ends the slider holds.
set @Canvas/SettingsPanel/Card/Look/Slider.Slider.value 137
expect store.LookSensitivity == 135
expect @Canvas/SettingsPanel/Card/Look/Slider.Slider.value == 135
expect @Canvas/SettingsPanel/Card/Look/Value.Text.text == "135 %"
pointer 895 530
hold Mouse0
frames 2
pointer 1270 530
frames 2
release Mouse0
frames 1
expect store.LookSensitivity == 300
expect @Canvas/SettingsPanel/Card/Look/Value.Text.text == "300 %"
pointer 1050 530
hold Mouse0
frames 2
pointer 100 530
frames 2
release Mouse0
frames 1
expect store.LookSensitivity == 25
expect @Canvas/SettingsPanel/Card/Look/Value.Text.text == "25 %"
# Closed and opened again: the stored value.
store-set LookSensitivity 200
click @Canvas/SettingsPanel/Card/Close
click @Canvas/MainPanel/Settings
expect @Canvas/SettingsPanel/Card/Look/Value.Text.text == "200 %"
expect @Canvas/SettingsPanel/Card/Look/Slider.Slider.value == 200
# The hunt reads it.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
frames 2
expect FPSController.lookSensitivity == 2

# A bad stored value shows as 100 % and stays as it was until the player moves the slider.
store-set LookSensitivity -5
load 2
frames 2
set MainMenu.dailyRewardsss.activeSelf false
click @Canvas/MainPanel/Settings
frames 1
expect @Canvas/SettingsPanel/Card/Look/Value.Text.text == "100 %"
expect @Canvas/SettingsPanel/Card/Look/Slider.Slider.value == 100
expect store.LookSensitivity == -5
expect-log "stored 'LookSensitivity' is -5"
