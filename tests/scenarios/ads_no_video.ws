#! args --assets $TESTS/../assets
# A "Watch" tap with no video loaded says so, in the hunt and in the menu, and drops the
# request: a video that loads later does not pay it by surprise.
memory 2048
ads fill off
load 0
until scene.index == 2 within 30
expect AdSdk.rewardedReady == false
store-set reward 700

# The menu's cash offer.
expect MainMenu.novideopanel.activeSelf == false
call MainMenu.watchVideo
frames 1
expect AdSdk.showing == ""
expect MainMenu.novideopanel.activeSelf == true
expect @Canvas/NoVideoPanel/Card/Title.Text.text == "NO VIDEO AVAILABLE"
expect MainMenu.iswatchbool == false
click @Canvas/NoVideoPanel/Card/Ok
expect MainMenu.novideopanel.activeSelf == false
ads fill on
call GoogleAdsNewHunting.LoadRewardedAd
until AdSdk.rewardedReady == true within 30
call GoogleAdsNewHunting.ShowRewardBasedVideo
frames 1
expect AdSdk.showing == "rewarded"
ads finish
frames 1
expect store.reward == 700

# The hunt's revive.
ads fill off
set MainMenu.currentMode 0
set MainMenu.currentLevel 2
set MainMenu.UnlockLevels 2
load 4
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
until AdSdk.rewardedReady == false within 30
expect gameManager.ammo == 18
set gameManager.revivepannel.active true
click @UI/revivepannel/Watch
frames 1
expect AdSdk.showing == ""
expect gameManager.NEtworkerrorpannel.activeSelf == true
expect gameManager.iswatchrevive == false
expect gameManager.revivepannel.activeSelf == true
click @UI/NEtworkerrorpannel/Close
expect gameManager.NEtworkerrorpannel.activeSelf == false
ads fill on
call GoogleAdsNewHunting.LoadRewardedAd
until AdSdk.rewardedReady == true within 30
call GoogleAdsNewHunting.ShowRewardBasedVideo
frames 1
expect AdSdk.showing == "rewarded"
ads finish
frames 1
expect gameManager.ammo == 18
expect gameManager.revivepannel.activeSelf == true
