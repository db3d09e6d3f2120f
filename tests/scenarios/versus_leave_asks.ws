#! args --assets $TESTS/../assets
# Leaving a versus match with a stake in play asks first: NO stays in the paused match, YES
# goes and the stake is lost. The bet panel shows the cash the stake comes out of.
set MainMenu.currentMode 6
set MainMenu.currentLevel 1
store-set reward 3800
load 3
frames 1
expect @VersusPanels/betselectionpannel/Balance.Text.text == "YOUR CASH 3800 $"
expect ui.overlaps == ""
call gameManager.ButtonsArgs "Two"
expect store.reward == 3300
until gameManager.loadingPanal.activeSelf == true within 20
until gameManager.loadingPanal.activeSelf == false within 10
call gameManager.ButtonsArgs "pause"
call gameManager.ButtonsArgs "home"
frames 1
expect Device.dialog == "LEAVE THE MATCH?"
expect scene.index == 3
call @Dialog.DialogPanel.Answer 1
frames 1
expect Device.dialog == ""
expect scene.index == 3
expect gameManager.LevelPausePanel.activeSelf == true
# RESTART asks as HOME does.
call gameManager.ButtonsArgs "restart"
frames 1
expect Device.dialog == "LEAVE THE MATCH?"
call @Dialog.DialogPanel.Answer 1
frames 1
call gameManager.ButtonsArgs "homemu"
frames 1
expect Device.dialog == "LEAVE THE MATCH?"
call @Dialog.DialogPanel.Answer 0
frames 3
expect Device.dialog == ""
expect scene.index == 2
expect store.reward == 3300
expect-log "its stake of 500 $ is lost"

# Before any bet HOME asks nothing.
set MainMenu.currentMode 6
load 3
call gameManager.ButtonsArgs "home"
frames 2
expect Device.dialog == ""
expect scene.index == 2
