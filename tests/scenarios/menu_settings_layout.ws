#! args --assets $TESTS/../assets
#! screens 1280 720, 2400 1080, 1024 768
# The settings panel and its reset confirmation read cleanly on a wide phone, a laptop and a
# 4:3 tablet: no text crosses another or leaves the screen, with every row at its longest.
load 2
frames 2
set MainMenu.dailyRewardsss.activeSelf false
store-set LookSensitivity 300
store-set MusicVolume 100
store-set NumberStyle 1
click @Canvas/MainPanel/Settings
frames 1
expect @Canvas/SettingsPanel/Card/Numbers/Choice/Label.Text.text == "1.234,5"
expect ui.overlaps == ""
expect ui.offscreen == ""
call MainMenu.ButtonsArgument "sound"
frames 1
expect @Canvas/SettingsPanel/Card/Sound/Toggle/SoundOff.activeSelf == true
expect ui.overlaps == ""
click @Canvas/SettingsPanel/Card/Reset
frames 1
expect ui.overlaps == ""
expect ui.offscreen == ""
