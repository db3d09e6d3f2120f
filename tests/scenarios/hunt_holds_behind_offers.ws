#! args --assets $TESTS/../assets
# The hunt stands still while the revive offer, its video, the no-video notice or any other
# full-screen video is up, and runs on where it was once they go: nothing can fail behind them.
set MainMenu.currentMode 0
set MainMenu.currentLevel 4
store-set levelsUnlock 3
load 0
until scene.index == 2 within 60
load 4
call gameManager.ButtonsArgs "info"
frames 30
expect time.scale == 1
set gameManager.ammo 0
until gameManager.revivepannel.activeSelf == true within 30
expect gameManager.revivepannel.activeSelf == true
expect time.paused == true
expect time.scale == 0
# A video left early keeps the offer, and the hold.
until AdSdk.rewardedReady == true within 60
call gameManager.ButtonsArgs "revivewatch"
frames 2
expect AdSdk.showing == "rewarded"
expect time.scale == 0
ads skip
frames 2
expect gameManager.revivepannel.activeSelf == true
expect time.scale == 0
# Watched to its end: the revive pays and the hunt runs on.
until AdSdk.rewardedReady == true within 60
call gameManager.ButtonsArgs "revivewatch"
frames 120
expect time.scale == 0
ads finish
frames 2
expect gameManager.revivepannel.activeSelf == false
expect gameManager.ammo == 30
expect time.paused == false
expect time.scale == 1
wait 3
expect gameManager.LevelFailPanel.activeSelf == false

# Any other video in a hunt (the double reward's, a refill's) holds it too.
until AdSdk.rewardedReady == true within 60
ads show rewarded
frames 2
expect time.scale == 0
ads finish
frames 2
expect time.scale == 1

# The no-video notice holds the hunt until it is closed.
call gameManager.ButtonsArgs "networkvideopannelopen"
frames 1
expect time.paused == true
call gameManager.ButtonsArgs "networkvideopannelclose"
frames 1
expect time.paused == false
# A notice left up goes with its scene, and so does its hold.
call gameManager.ButtonsArgs "networkvideopannelopen"
frames 1
load 4
expect time.paused == false
expect time.scale == 1
