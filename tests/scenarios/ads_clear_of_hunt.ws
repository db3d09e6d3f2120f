#! args --assets $TESTS/../assets
#! screens 1280 720, 2400 1080, 1024 768
# In the shipped hunts, at three screen sizes: the banner the game hides for the hunt stays
# hidden through its refreshes, and wherever the banner or the medium rectangle is up (the
# brief, the HUD, the pause, fail, complete, revive and wave panels, the versus bet) neither
# covers a control or a text the player sees.
load 0
until scene.index == 2 within 60
until AdSdk.bannerShown == true within 20
click @DailyRewardsPanel/Window/Close
wait 4
set MainMenu.currentMode 0
set MainMenu.UnlockLevels 40
set MainMenu.currentLevel 30
load 5
until gameManager.infoPanel.activeSelf == true within 30
# The hunt puts the banner away as it loads; shown over the brief, it keeps clear.
expect AdSdk.bannerShown == false
call GoogleAdsNewHunting.show_Banner
call GoogleAdsNewHunting.test_MediumRectangle
frames 1
expect ui.adOverlaps == ""

click @UI/infoPanel/Start
wait 1
expect AdSdk.bannerShown == false
expect AdSdk.mrecShown == false
# Banners refresh every 30 s, each refresh a new load event: the hidden one stays hidden.
ads clear
wait-real 31
expect AdSdk.events == "banner:loaded mrec:loaded"
expect AdSdk.bannerShown == false

# The HUD with every figure up keeps the strip at its foot free.
call GoogleAdsNewHunting.show_Banner
set @UI/HUD/ScopeSlider.Slider.value 3
set @UI/HUD/HitMarker.active true
set @UI/HUD/HitMarker.Text.text "HEADSHOT"
set @UI/HUD/HitFeedback.active true
set gameManager.pointsonhit.text "SCORE 99.99"
set gameManager.ACUU.text "ACCURACY 100%"
set @UI/KillPanels/Kill8.active true
set gameManager.istexxt.active true
set gameManager.wavetextshow.active true
set @UI/isskiptrue.active true
set @UI/BulletCamSkip/Control.active true
frames 1
set gameManager.startText.text "3"
expect AdSdk.bannerShown == true
expect ui.adOverlaps == ""
set @UI/isskiptrue.active false
set @UI/BulletCamSkip/Control.active false

call gameManager.ButtonsArgs "pause"
frames 1
expect AdSdk.bannerShown == true
expect ui.adOverlaps == ""
call gameManager.ButtonsArgs "resume"
frames 1
expect AdSdk.bannerShown == false
expect AdSdk.mrecShown == false

call gameManager.LevelCompleted
frames 1
expect gameManager.LevelCompletePanel.activeSelf == true
set @UI/LevelCompletePanel/DoubleOffer/NoThanks.active true
call GoogleAdsNewHunting.test_MediumRectangle
frames 1
expect ui.adOverlaps == ""
click @UI/LevelCompletePanel/DoubleOffer/NoThanks
frames 1
expect ui.adOverlaps == ""
set gameManager.NEtworkerrorpannel.active true
frames 1
expect ui.adOverlaps == ""

set MainMenu.currentLevel 2
load 4
until gameManager.infoPanel.activeSelf == true within 30
click @UI/infoPanel/Start
call gameManager.ButtonsArgs "reviveclose"
wait 2.5
expect gameManager.LevelFailPanel.activeSelf == true
set @UI/LevelFailPanel/isnextskip.active true
frames 1
expect AdSdk.bannerShown == true
expect ui.adOverlaps == ""

set MainMenu.currentMode 4
set MainMenu.currentLevel 41
load 3
until gameManager.infoPanel.activeSelf == true within 30
click @UI/infoPanel/Start
wait 1
call gameManager.gameverendless
frames 1
expect gameManager.revivepannel.activeSelf == true
call GoogleAdsNewHunting.test_MediumRectangle
frames 1
expect ui.adOverlaps == ""
set gameManager.revivepannel.active false
call gameManager.ButtonsArgs "Wavepannelshow"
set gameManager.waveshowpannel.active true
set gameManager.wavepannel.active true
call GoogleAdsNewHunting.show_Banner
call GoogleAdsNewHunting.test_MediumRectangle
frames 1
expect ui.adOverlaps == ""

set MainMenu.currentMode 6
load 3
until gameManager.betselectionpannel.activeSelf == true within 30
call GoogleAdsNewHunting.show_Banner
call GoogleAdsNewHunting.test_MediumRectangle
frames 1
expect ui.adOverlaps == ""
