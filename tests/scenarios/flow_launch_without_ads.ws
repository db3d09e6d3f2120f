#! args --assets $TESTS/data/flow_noads
# With advertisements off (an unusable configuration) the launch still reaches the menu: the
# loading scene's loader opens it 6.2 s after its start. Every ad call is harmless, and none
# puts up a loading overlay for an advert that cannot come.
memory 2048
load 0
expect AdSdk.enabled == false
until scene.index == 1
wait 6
expect scene.index == 1
expect AdSdk.initialized == false
until scene.index == 2 within 2
call GoogleAdsNewHunting.ShowRewardBasedVideo
call GoogleAdsNewHunting.LoadssssAd
call GoogleAdsNewHunting._test_banner_small
call GoogleAdsNewHunting.test_MediumRectangle
frames 1
expect AdSdk.showing == ""
expect GoogleAdsNewHunting.loadingPanel.activeSelf == false
