#! args --assets $TESTS/data/flow
# Videos in the menu pay the menu's first request flag, once per video.
memory 2048
load 0
until scene.index == 2
until AdSdk.rewardedReady == true
store-set reward 700
store-set gun0 0
store-set gun4 0

# Cash: 1000 once; the reward event of the same video adds nothing.
set MainMenu.iswatchbool true
call GoogleAdsNewHunting.ShowRewardBasedVideo
frames 1
expect AdSdk.showing == "rewarded"
ads finish
frames 1
expect store.reward == 1700
expect MainMenu.totalCash == 1700
expect MainMenu.iswatchbool == false
expect store.reward == 1700

# Nothing ready yet (the next video is still loading): the request is dropped, so the
# next video cannot pay it by surprise.
set MainMenu.iswatchbool true
call GoogleAdsNewHunting.ShowRewardBasedVideo
frames 1
expect AdSdk.showing == ""
expect MainMenu.iswatchbool == false
expect store.reward == 1700
# A video that fails to display pays nothing either.
until AdSdk.rewardedReady == true
set MainMenu.iswatchbool true
ads fail-display on
call GoogleAdsNewHunting.ShowRewardBasedVideo
frames 1
expect AdSdk.showing == ""
expect MainMenu.iswatchbool == true
expect store.reward == 1700
ads fail-display off
until AdSdk.rewardedReady == true
set MainMenu.iswatchbool false

# The rifle on display with index 0 is owned from the start: nothing is unlocked.
set MainMenu.gunIndex 0
set MainMenu.iswatchboolgun true
call GoogleAdsNewHunting.ShowRewardBasedVideo
frames 1
ads finish
frames 1
expect MainMenu.iswatchboolgun == false
expect store.gun0 == 0
until AdSdk.rewardedReady == true

# Two flags, one video: the cash is paid, the rifle waits for the next video.
set MainMenu.gunIndex 4
set MainMenu.iswatchbool true
set MainMenu.iswatchboolgun true
call GoogleAdsNewHunting.ShowRewardBasedVideo
frames 1
ads finish
frames 1
expect store.reward == 2700
expect store.gun4 == 0
expect MainMenu.iswatchboolgun == true
until AdSdk.rewardedReady == true
set MainMenu.gunIndex 4
call GoogleAdsNewHunting.ShowRewardBasedVideo
frames 1
ads finish
frames 1
expect store.gun4 == 1
expect MainMenu.iswatchboolgun == false
expect store.reward == 2700
until AdSdk.rewardedReady == true

# The bullet on display, and a rifle index past the armory: nothing is written for it.
store-set bul2 0
set MainMenu.BulletIndex 2
set MainMenu.iswatchboolbullet true
call GoogleAdsNewHunting.ShowRewardBasedVideo
frames 1
ads finish
frames 1
expect store.bul2 == 1
expect MainMenu.iswatchboolbullet == false
until AdSdk.rewardedReady == true
set MainMenu.gunIndex 11
set MainMenu.iswatchboolgun true
call GoogleAdsNewHunting.ShowRewardBasedVideo
frames 1
ads finish
frames 1
expect-log "ADS: MainMenu.gunIndex is 11"
expect stored.gun11 == false
expect MainMenu.iswatchboolgun == false
