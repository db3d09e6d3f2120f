#! args --assets $TESTS/../assets
# The settings panel's INVERT LOOK, NUMBERS and volume rows store what the player picks, show
# the stored choice when the panel opens again, and the game follows them: the hunt's view,
# the balances' thousands, the music and effects buses.
load 2
frames 2
set MainMenu.dailyRewardsss.activeSelf false
click @Canvas/MainPanel/Settings
frames 1
expect @Canvas/SettingsPanel/Card/Invert/Choice/Label.Text.text == "OFF"
expect @Canvas/SettingsPanel/Card/Numbers/Choice/Label.Text.text == "1,234.5"
expect @Canvas/SettingsPanel/Card/MusicVolume/Value.Text.text == "100 %"
expect @Canvas/SettingsPanel/Card/EffectsVolume/Value.Text.text == "100 %"
expect audio.music == 1
expect audio.effects == 1

# Invert look: on, off, on again.
click @Canvas/SettingsPanel/Card/Invert/Choice
expect store.InvertLook == 1
expect @Canvas/SettingsPanel/Card/Invert/Choice/Label.Text.text == "ON"
click @Canvas/SettingsPanel/Card/Invert/Choice
expect store.InvertLook == 0
expect @Canvas/SettingsPanel/Card/Invert/Choice/Label.Text.text == "OFF"
click @Canvas/SettingsPanel/Card/Invert/Choice

# Volumes: whole steps of 5 %, held within 0..100; the buses follow from the next frame.
set @Canvas/SettingsPanel/Card/MusicVolume/Slider.Slider.value 42
expect store.MusicVolume == 40
expect @Canvas/SettingsPanel/Card/MusicVolume/Value.Text.text == "40 %"
set @Canvas/SettingsPanel/Card/EffectsVolume/Slider.Slider.value 0
expect store.EffectsVolume == 0
expect @Canvas/SettingsPanel/Card/EffectsVolume/Value.Text.text == "0 %"
frames 1
expect audio.music == 0.4
expect audio.effects == 0

# The number style: thousands of the balance follow at once.
store-set reward 12345
frames 1
expect @Canvas/TopBar/CashPill/CashText.Text.text == "12,345"
click @Canvas/SettingsPanel/Card/Numbers/Choice
expect store.NumberStyle == 1
expect @Canvas/SettingsPanel/Card/Numbers/Choice/Label.Text.text == "1.234,5"
frames 1
expect @Canvas/TopBar/CashPill/CashText.Text.text == "12.345"

# Closed and opened again: every row shows what is stored.
click @Canvas/SettingsPanel/Card/Close
click @Canvas/MainPanel/Settings
expect @Canvas/SettingsPanel/Card/Invert/Choice/Label.Text.text == "ON"
expect @Canvas/SettingsPanel/Card/Numbers/Choice/Label.Text.text == "1.234,5"
expect @Canvas/SettingsPanel/Card/MusicVolume/Slider.Slider.value == 40
expect @Canvas/SettingsPanel/Card/EffectsVolume/Value.Text.text == "0 %"

# The hunt turns the other way up: the same push down the screen lifts the view.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
frames 2
expect FPSController.invertLook == true
store-set InvertLook 0
load 3
frames 2
expect FPSController.invertLook == false

# Bad stored values: the defaults, each said in the log, and the store left as it was. The
# engine reads the volumes and the number style every frame, the panel the invert choice.
store-set MusicVolume 250
frames 1
expect-log "stored 'MusicVolume' is 250"
store-set-string EffectsVolume "loud"
frames 1
expect-log "stored 'EffectsVolume' is the text \"loud\""
store-set NumberStyle 7
frames 1
expect-log "stored 'NumberStyle' is 7"
store-set InvertLook -1
load 2
frames 2
set MainMenu.dailyRewardsss.activeSelf false
click @Canvas/MainPanel/Settings
frames 1
expect-log "stored 'InvertLook' is -1"
expect audio.music == 1
expect audio.effects == 1
expect @Canvas/SettingsPanel/Card/MusicVolume/Value.Text.text == "100 %"
expect @Canvas/SettingsPanel/Card/Numbers/Choice/Label.Text.text == "1,234.5"
expect @Canvas/SettingsPanel/Card/Invert/Choice/Label.Text.text == "OFF"
expect @Canvas/TopBar/CashPill/CashText.Text.text == "12,345"
expect store.MusicVolume == 250
expect storestr.EffectsVolume == "loud"
expect store.NumberStyle == 7
