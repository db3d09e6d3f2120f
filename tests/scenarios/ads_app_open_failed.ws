#! args --assets $TESTS/data/flow
# Second start, the app-open load fails: the failure opens the menu at once; the manager's
# later request and its move 7 s after the start open it again. Nothing is shown.
memory 2048
store-set Firstopen 1
ads fill off
load 0
until AdSdk.initialized == true
wait 0.4
expect scene.index == 1
wait 0.7
expect scene.index == 2
expect GoogleAdsNewHunting.noAds == true
expect-log "SCENE: loaded 2"
# ShowAdIfReady at 6.2 s after the start of the SDK.
wait 5.2
expect-log "SCENE: loaded 2"
# LoadingNextScene at 7 s.
wait 0.8
expect-log "SCENE: loaded 2"
expect AdSdk.showing == ""
expect AdSdk.appOpenReady == false
