#! args --assets $TESTS/../assets
# The notice "VIDEO CLOSED EARLY: NO REWARD" lies across the middle of the screen for three
# seconds; a tap on the control under it still reaches that control (the notice's strip took
# the tap, so PLAY, or a revive panel's WATCH VIDEO, did nothing while it showed).
load 0
until scene.index == 2 within 60
click @DailyRewardsPanel/Window/Close
until AdSdk.rewardedReady == true within 60
call GoogleAdsNewHunting.ShowRewardBasedVideo
frames 2
ads skip
# The short loading overlay after a video ends first; the notice stays on.
wait-real 2.2
expect @GoogleAdsNewHunting/LoadingPanel.active == false
expect @GoogleAdsNewHunting/Notice.active == true
expect @GoogleAdsNewHunting/Notice/Strip/Line.Text.text == "VIDEO CLOSED EARLY: NO REWARD"
# PLAY, under the notice.
expect @Canvas/MainPanel/Play.screenCenter.x == 640
expect @Canvas/MainPanel/Play.screenCenter.y == 355
pointer 640 355
press Mouse0
frames 3
expect @Canvas/ModesPanel.activeSelf == true
expect @GoogleAdsNewHunting/Notice.active == true
