#! args --assets $TESTS/../assets
# RESET PROGRESS asks first: NO (or the pad's B) leaves everything; YES erases the progress,
# keeps the player's settings, and the menu starts afresh.
load 2
frames 2
set MainMenu.dailyRewardsss.activeSelf false
# Progress and settings of a player some hunts in.
store-set levelsUnlock 12
store-set SelectedLevel 12
store-set reward 4800
store-set gun3 1
store-set-string NAME "Ada"
store-set LookSensitivity 150
store-set InvertLook 1
store-set MusicVolume 30
store-set EffectsVolume 70
store-set NumberStyle 1
store-set RenderScale 75
store-set sound 1
store-set music 1
click @Canvas/MainPanel/Settings
frames 1
expect @Canvas/SettingsPanel/ResetConfirm.activeSelf == false
click @Canvas/SettingsPanel/Card/Reset
expect @Canvas/SettingsPanel/ResetConfirm.active == true
expect @Canvas/SettingsPanel/ResetConfirm/Card/Message.Text.text == "Erase all progress? This cannot be undone."
# Under the confirmation only YES and NO can be reached.
expect ui.overlaps == ""
click @Canvas/SettingsPanel/ResetConfirm/Card/No
expect @Canvas/SettingsPanel/ResetConfirm.activeSelf == false
expect store.levelsUnlock == 12
expect store.reward == 4800
# The back key closes it too, and only it: the settings stay open.
click @Canvas/SettingsPanel/Card/Reset
pad press B
frames 2
expect @Canvas/SettingsPanel/ResetConfirm.activeSelf == false
expect @Canvas/SettingsPanel.activeSelf == true
expect store.levelsUnlock == 12

click @Canvas/SettingsPanel/Card/Reset
click @Canvas/SettingsPanel/ResetConfirm/Card/Yes
expect-log "progress reset"
frames 2
# Progress gone, written through at once...
expect stored.levelsUnlock == false
expect stored.SelectedLevel == false
expect stored.gun3 == false
expect stored.NAME == false
# ...the menu started again as on a first launch (the first-start balances paid anew)...
expect scene.index == 2
expect @Canvas/SettingsPanel.activeSelf == false
expect store.reward == 200
# ...and every setting kept.
expect store.LookSensitivity == 150
expect store.InvertLook == 1
expect store.MusicVolume == 30
expect store.EffectsVolume == 70
expect store.NumberStyle == 1
expect store.RenderScale == 75
expect store.sound == 1
expect store.music == 1
