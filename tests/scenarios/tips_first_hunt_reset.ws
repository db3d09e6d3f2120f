#! args --assets $TESTS/../assets
# RESET PROGRESS brings the first hunt's hints back: the player who skipped them, or saw them
# through, starts level 1 with them again. NO leaves them done.
load 2
frames 2
set MainMenu.dailyRewardsss.activeSelf false
store-set FirstHuntTips 5
click @Canvas/MainPanel/Settings
click @Canvas/SettingsPanel/Card/Reset
click @Canvas/SettingsPanel/ResetConfirm/Card/No
expect store.FirstHuntTips == 5
click @Canvas/SettingsPanel/Card/Reset
click @Canvas/SettingsPanel/ResetConfirm/Card/Yes
frames 2
expect stored.FirstHuntTips == false

set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
frames 2
expect FirstHuntTips.step == 0
expect @UI/FirstHuntTips/Look.activeSelf == true
