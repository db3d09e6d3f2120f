#! args --assets $TESTS/../assets
# Full-screen interstitials on the shipped scenes are paced: none in a new player's first
# level, none on pause, none after an endless wave, at most one per three minutes of play.
memory 2048
load 0
until scene.index == 2 within 60
until AdSdk.interstitialReady == true within 30
store-set levelsUnlock 2
set MainMenu.currentMode 0
set MainMenu.currentLevel 3
set MainMenu.UnlockLevels 3
load 5
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
# Within three minutes of the launch: not yet.
call gameManager.LevelComplete
wait 0.6
expect gameManager.LevelCompletePanel.activeSelf == true
frames 2
expect AdSdk.showing == ""
# Three minutes of play later, the next level's end may bring one; a pause never does.
wait-real 180
load 5
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
call gameManager.ButtonsArgs "pause"
frames 2
expect AdSdk.showing == ""
call gameManager.ButtonsArgs "resume"
call gameManager.LevelComplete
# The advert holds the hunt's clock from its first frame: wait for it, not past it.
until AdSdk.showing == "interstitial" within 10
ads finish
frames 2
# Right after one, the next end brings none.
load 5
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
call gameManager.LevelComplete
wait 0.6
frames 2
expect AdSdk.showing == ""
