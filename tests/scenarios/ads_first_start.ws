#! args --assets $TESTS/data/flow
# First start on a phone with 2048 MB: "Firstopen" becomes 1, the menu opens 2 s after the
# SDK has started, and no app-open advertisement is asked for.
memory 2048
load 0
expect stored.Firstopen == false
expect store.firstTimeInstall == 1
expect GoogleAdsNewHunting.adrewardId == "9e8d7c6b5a493827"
until AdSdk.initialized == true
expect store.Firstopen == 1
expect scene.index == 1
wait 1.9
expect scene.index == 1
wait 0.2
expect scene.index == 2
expect GoogleAdsNewHunting.noAds == true
# The other kinds start on their own timeline all the same; the app-open one never does.
wait 4
expect AdSdk.interstitialReady == true
expect AdSdk.rewardedReady == true
expect AdSdk.appOpenReady == false
expect AdSdk.bannerShown == true
expect AdSdk.mrecShown == false
# The loading scene's own request died with its scene: the menu is not opened again.
set @Canvas/Main.active false
wait 4
expect @Canvas/Main.activeSelf == false
expect AdSdk.showing == ""
