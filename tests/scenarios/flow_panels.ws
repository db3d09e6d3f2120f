#! args --assets $TESTS/data/flow
# The menu's panel helpers: the options panel with the banners it brings up, the panel that
# covers the rifle, loading by name and quitting.
memory 768
load 0
wait 5
load 2
click @Canvas/Main/Settings
expect @Canvas/Options.activeSelf == true
expect @Canvas/Main.activeSelf == false
frames 1
expect AdSdk.bannerShown == true
# Asked for before the medium rectangle exists (made 5.5 s after the SDK start, loaded 0.5 s
# later): shown once it is there.
expect AdSdk.mrecShown == false
wait 2.8
expect AdSdk.mrecShown == true
click @Canvas/Options/Back
expect @Canvas/Options.activeSelf == false
expect @Canvas/Main.activeSelf == true
set @Canvas/InApp.active true
expect @Gun.activeSelf == false
call Additional_Ads_Scripts.backPress_inApp
expect @Gun.activeSelf == true
call LevelManager.LoadScene "Nowhere"
frames 1
expect scene.index == 2
call LevelManager.QuitGame
expect Device.quitRequested == true
call LevelManager.LoadScene "Loading"
frames 1
expect scene.index == 1
