#! args --assets $TESTS/../assets
# The game controller in the menu: the D-pad and the left stick move a focus between the
# controls on screen, A presses the one in focus, Left and Right move a focused slider, and
# B is the back key.
load 2
frames 2
set MainMenu.dailyRewardsss.activeSelf false
expect pad.connected == false
pad connect
expect pad.focus == ""
# The first push lands on the top-left control of the main panel.
pad press Down
frames 2
expect pad.connected == true
expect pad.focus != ""
# Straight down the middle: PLAY, then SETTINGS or STORE below it.
set MainMenu.dailyRewardsss.activeSelf false
call @Canvas/MainPanel/Play.Button.Select
pad press Down
frames 2
expect pad.focus == "Canvas/MainPanel/Settings"
pad press Right
frames 2
expect pad.focus == "Canvas/MainPanel/Store"
pad press Left
frames 2
expect pad.focus == "Canvas/MainPanel/Settings"
pad press A
frames 2
expect @Canvas/SettingsPanel.activeSelf == true
expect @Canvas/MainPanel.activeSelf == false

# In the settings: the stick moves too, once per push however long it is held.
call @Canvas/SettingsPanel/Card/Music/Toggle.Button.Select
pad axis LY -1
frames 3
expect pad.focus == "Canvas/SettingsPanel/Card/MusicVolume/Slider"
frames 5
expect pad.focus == "Canvas/SettingsPanel/Card/MusicVolume/Slider"
pad axis LY 0
frames 1
pad axis LY -1
frames 2
expect pad.focus == "Canvas/SettingsPanel/Card/EffectsVolume/Slider"
pad axis LY 0
frames 1
# Across the columns: the row beside it, then nothing further right.
call @Canvas/SettingsPanel/Card/Invert/Choice.Button.Select
pad press Down
frames 2
expect pad.focus == "Canvas/SettingsPanel/Card/Detail/Choice"
pad press Right
frames 2
expect pad.focus == "Canvas/SettingsPanel/Card/Detail/Choice"
pad press Left
frames 2
expect pad.focus == "Canvas/SettingsPanel/Card/MusicVolume/Slider"
# A focused slider takes Left and Right as its own steps.
call @Canvas/SettingsPanel/Card/MusicVolume/Slider.Slider.Select
pad press Right
frames 2
expect pad.focus == "Canvas/SettingsPanel/Card/MusicVolume/Slider"
pad press Left
frames 2
pad press Left
frames 2
expect store.MusicVolume == 90
pad press Down
frames 2
expect pad.focus == "Canvas/SettingsPanel/Card/EffectsVolume/Slider"

# B goes back to the main panel; a tap of the pointer hides the focus again.
pad press B
frames 2
expect @Canvas/SettingsPanel.activeSelf == false
expect @Canvas/MainPanel.activeSelf == true
pointer 20 20
press Mouse0
frames 2
expect pad.focus == ""
# A pad pulled out lets go of everything it held.
pad hold RT
pad disconnect
frames 2
expect pad.connected == false
