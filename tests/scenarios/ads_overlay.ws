#! args --assets $TESTS/data/flow
# The loading overlay: 1.2 s for an interstitial, 2 s for a video, counted in real time so
# a frozen game does not keep it up; a video asked for with none loaded brings no overlay.
memory 768
store-set levelsUnlock 3
load 0
set GoogleAdsNewHunting.interstitialGapSeconds 0
call GoogleAdsNewHunting.LoadssssAd
expect GoogleAdsNewHunting.loadingPanel.activeSelf == true
wait 1.1
expect GoogleAdsNewHunting.loadingPanel.activeSelf == true
wait 0.2
expect GoogleAdsNewHunting.loadingPanel.activeSelf == false
expect AdSdk.showing == ""
# With no video loaded there is nothing to wait for: no overlay (the player is told instead).
set time.scale 0
call GoogleAdsNewHunting.ShowRewardBasedVideo
expect AdSdk.rewardedReady == false
expect GoogleAdsNewHunting.loadingPanel.activeSelf == false
# A ready video: the overlay for 2 s of real time, frozen game or not.
set time.scale 1
until AdSdk.rewardedReady == true
set time.scale 0
call GoogleAdsNewHunting.ShowRewardBasedVideo
wait-real 1.9
expect GoogleAdsNewHunting.loadingPanel.activeSelf == true
wait-real 0.2
expect GoogleAdsNewHunting.loadingPanel.activeSelf == false
ads finish
# A second request while the overlay is up keeps it for its own full time.
set time.scale 1
call GoogleAdsNewHunting.LoadssssAd
wait 1
call GoogleAdsNewHunting.LoadssssAd
wait 1
expect GoogleAdsNewHunting.loadingPanel.activeSelf == true
wait 0.3
expect GoogleAdsNewHunting.loadingPanel.activeSelf == false
