#! args --assets $TESTS/data/flow
# Videos in a hunting scene pay the hunt's flags: camera skip and revive go on to the next
# kind, ammunition, cash doubler and level skip are paid one per video, in that order.
memory 768
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 0
load 3
until AdSdk.rewardedReady == true
expect gameManager.ammo == 8

# Revive and ammunition by the same video: 30 + 10 shots, the hunt resumes.
set gameManager.isskipwatch true
set gameManager.iswatchrevive true
set gameManager.isAmo true
call GoogleAdsNewHunting.ShowRewardBasedVideo
frames 1
expect AdSdk.showing == "rewarded"
ads finish
frames 1
expect gameManager.ammo == 48
expect gameManager.isskipwatch == false
expect gameManager.iswatchrevive == false
expect gameManager.isAmo == false
expect gameManager.taptoskip.activeSelf == false
expect gameManager.Player.activeSelf == true
expect gameManager.HUD.activeSelf == true
expect gameManager.ammo == 48
until AdSdk.rewardedReady == true

# Cash doubler and level skip both set: the doubler is paid, the skip waits.
set gameManager.isCashDoubler true
set gameManager.isnextbool true
call GoogleAdsNewHunting.ShowRewardBasedVideo
frames 1
ads finish
frames 1
expect gameManager.isCashDoubler == false
expect gameManager.isnextbool == true
expect scene.index == 3
until AdSdk.rewardedReady == true

# The level skip: the level counts as passed and the skip button moves on to level 2.
call GoogleAdsNewHunting.ShowRewardBasedVideo
frames 1
ads finish
frames 1
expect gameManager.isnextbool == false
expect store.levels0 == 1
expect store.levelsUnlock == 1
expect MainMenu.currentLevel == 2
frames 2
expect scene.index == 4

# In the endless arena the skip goes to the wave panel and closes the fail panel.
until AdSdk.rewardedReady == true
set MainMenu.currentMode 4
set MainMenu.currentLevel 1
load 3
set gameManager.LevelFailPanel.active true
set gameManager.isnextbool true
call GoogleAdsNewHunting.ShowRewardBasedVideo
frames 1
ads finish
frames 1
expect gameManager.isnextbool == false
expect gameManager.LevelFailPanel.activeSelf == false
expect gameManager.wavetextshow.activeSelf == true
expect scene.index == 3
