#! args --assets $TESTS/../assets
# Escape (the phone's back key reads the same) pauses a live hunt and resumes it at the next
# press. It does nothing over the intro, over an advertisement or over the fail panel.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
until gameManager.infoPanel.activeSelf == true within 20
# Over the hunting brief: no pause.
press Escape
frames 2
expect gameManager.LevelPausePanel.activeSelf == false
expect gameManager.infoPanel.activeSelf == true
click @UI/infoPanel/Start
frames 2
press Escape
frames 2
expect gameManager.LevelPausePanel.activeSelf == true
expect gameManager.HUD.activeSelf == false
expect time.scale == 0
press Escape
frames 2
expect gameManager.LevelPausePanel.activeSelf == false
expect gameManager.HUD.activeSelf == true
expect gameManager.Player.activeSelf == true
expect time.scale == 1
# Again, and back by the panel's own RESUME button: the key and the buttons agree.
press Escape
frames 2
expect gameManager.LevelPausePanel.activeSelf == true
click @UI/LevelPausePanel/Resume
expect gameManager.LevelPausePanel.activeSelf == false
press Escape
frames 2
expect gameManager.LevelPausePanel.activeSelf == true
press Escape
frames 2
expect gameManager.LevelPausePanel.activeSelf == false

# An advertisement on screen keeps the key from pausing, and from resuming.
ads init
until AdSdk.initialized == true
ads load interstitial
until AdSdk.interstitialReady == true
ads show interstitial
frames 1
expect AdSdk.showing == "interstitial"
press Escape
frames 2
expect gameManager.LevelPausePanel.activeSelf == false
ads finish
frames 2
press Escape
frames 2
expect gameManager.LevelPausePanel.activeSelf == true
ads load interstitial
until AdSdk.interstitialReady == true
ads show interstitial
frames 1
press Escape
frames 2
expect gameManager.LevelPausePanel.activeSelf == true
ads finish
frames 2
press Escape
frames 2
expect gameManager.LevelPausePanel.activeSelf == false
expect time.scale == 1

# Over the fail panel: nothing.
call gameManager.ButtonsArgs "reviveclose"
wait 2.5
expect gameManager.LevelFailPanel.activeSelf == true
press Escape
frames 2
expect gameManager.LevelPausePanel.activeSelf == false
expect gameManager.LevelFailPanel.activeSelf == true
