#! args --assets $TESTS/data/hunt
# In-level commands: exact, case-sensitive names; pause freezes the hunt and resume gives
# back the time scale in force; the reward command doubles into the stored cash.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
load 3
call gameManager.ButtonsArgs "Pause"
expect gameManager.LevelPausePanel.activeSelf == false
call gameManager.ButtonsArgs "PAUSE"
call gameManager.ButtonsArgs " pause"
expect gameManager.LevelPausePanel.activeSelf == false
set time.scale 0.5
call gameManager.ButtonsArgs "pause"
expect gameManager.LevelPausePanel.activeSelf == true
expect gameManager.Player.activeSelf == false
expect time.scale == 0
# Delayed calls wait while paused: the fail effect does not turn into a fail panel.
call gameManager.LevelFail
wait-real 3
expect gameManager.LevelFailPanel.activeSelf == false
call gameManager.ButtonsArgs "resume"
expect time.scale == 0.5
expect gameManager.LevelPausePanel.activeSelf == false
expect gameManager.HUD.activeSelf == true
wait 2.1
expect gameManager.LevelFailPanel.activeSelf == true
# "reward" doubles a completion's pay; with nothing completed there is nothing to double.
store-set reward 300
call gameManager.ButtonsArgs "reward"
expect store.reward == 300
# "info" starts the hunt: HUD and player on, intro closed.
call gameManager.ButtonsArgs "info"
expect gameManager.HUD.activeSelf == true
expect gameManager.Player.activeSelf == true
expect gameManager.infoPanel.activeSelf == false
expect gameManager.isnavi.activeSelf == true
# Network panel commands.
call gameManager.ButtonsArgs "networkvideopannelopen"
expect gameManager.NEtworkerrorpannel.activeSelf == true
call gameManager.ButtonsArgs "networkvideopannelclose"
expect gameManager.NEtworkerrorpannel.activeSelf == false
