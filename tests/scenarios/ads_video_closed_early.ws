#! args --assets $TESTS/../assets
# A rewarded video pays when it has been watched to its end; left early through its skip
# control it pays nothing, says so for a moment, and a later video does not pay the old
# request.
memory 2048
load 0
until scene.index == 2 within 60
until AdSdk.rewardedReady == true within 30
store-set reward 700
set MainMenu.iswatchbool true
call GoogleAdsNewHunting.ShowRewardBasedVideo
frames 1
expect AdSdk.showing == "rewarded"
expect @AdPanel/Skip.active == true
ads skip
frames 2
expect AdSdk.showing == ""
expect store.reward == 700
expect MainMenu.iswatchbool == false
expect @GoogleAdsNewHunting/Notice.activeSelf == true
expect @GoogleAdsNewHunting/Notice/Strip/Line.Text.text == "VIDEO CLOSED EARLY: NO REWARD"
wait-real 3.2
expect @GoogleAdsNewHunting/Notice.activeSelf == false
# The next video, watched to its end, pays its own request once.
until AdSdk.rewardedReady == true within 30
set MainMenu.iswatchbool true
call GoogleAdsNewHunting.ShowRewardBasedVideo
frames 1
expect store.reward == 700
ads finish
frames 2
expect store.reward == 1700
expect @GoogleAdsNewHunting/Notice.activeSelf == false
