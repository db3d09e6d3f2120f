#! args --assets $TESTS/data/flow
# A device with 768 MB: "Firstopen" is never written and the manager opens no scene; the
# loading scene's loader opens the menu 6.2 s after its start. Every other kind still starts.
memory 768
load 0
until scene.index == 1
until AdSdk.initialized == true
wait 5.5
expect scene.index == 1
expect stored.Firstopen == false
until scene.index == 2 within 2
expect stored.Firstopen == false
expect GoogleAdsNewHunting.noAds == true
wait 1.5
expect AdSdk.interstitialReady == true
expect AdSdk.rewardedReady == true
expect AdSdk.bannerShown == true
call GoogleAdsNewHunting.test_MediumRectangle
expect AdSdk.mrecShown == true
call GoogleAdsNewHunting.hideLargeBanner
expect AdSdk.mrecShown == false
