#! args --assets $TESTS/data/flow
# Second start, app-open advertisement loaded: the first request that finds it loaded (the
# loading scene's, 6.2 s after its start) shows it; the menu still opens behind it, at the
# manager's own request and again 7 s after the SDK started; dismissing it opens the menu
# once more.
memory 2048
store-set Firstopen 1
load 0
until AdSdk.initialized == true
expect store.Firstopen == 2
wait 1.1
expect AdSdk.appOpenReady == true
expect scene.index == 1
until AdSdk.showing == "app-open"
expect scene.index == 1
expect GoogleAdsNewHunting.noAds == false
until scene.index == 2
expect AdSdk.showing == "app-open"
expect GoogleAdsNewHunting.noAds == true
expect-log "SCENE: loaded 2"
wait 1
expect-log "SCENE: loaded 2"
expect AdSdk.showing == "app-open"
ads finish
frames 2
expect AdSdk.showing == ""
expect-log "SCENE: loaded 2"
expect scene.index == 2
# The next start is a later one too: "Firstopen" stays 2.
expect store.Firstopen == 2
