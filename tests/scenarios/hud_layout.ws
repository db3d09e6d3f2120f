#! args --assets $TESTS/../assets
#! screens 1280 720, 2400 1080, 1024 768
# At a wide phone screen, a squarish tablet and the usual 1280 x 720, no text the player can
# see crosses another or leaves the screen: the brief, the hunt's HUD with every piece of a
# shot's feedback up at once, the pause, fail and complete panels, the endless arena's HUD
# and the versus HUD. (Texts under a panel that covers them are not seen, so not counted.)
set MainMenu.currentMode 0
set MainMenu.UnlockLevels 40
set MainMenu.currentLevel 30
load 5
until gameManager.infoPanel.activeSelf == true within 30
expect @UI/infoPanel/Rule.Text.text != ""
expect ui.overlaps == ""
expect ui.offscreen == ""

click @UI/infoPanel/Start
wait 1
set @UI/HUD/ScopeSlider.Slider.value 3
set @UI/HUD/HitMarker.active true
set @UI/HUD/HitMarker.Text.text "HEADSHOT"
set @UI/HUD/HitFeedback.active true
set gameManager.pointsonhit.text "SCORE 99.99"
set gameManager.isheadtexta.text "CASH +100"
set gameManager.ACUU.text "ACCURACY 100%"
set @UI/KillPanels/Kill8.active true
set gameManager.scorebonouspannel.active true
set gameManager.istexxt.active true
set gameManager.wavetextshow.active true
frames 1
set gameManager.indicatortext.text "138 m"
set gameManager.startText.text "3"
expect gameManager.levelnumber.text == "LEVEL 30"
expect @UI/HUD/ScopeSlider/HandleArea/Handle/Label.Text.text == "ZOOM x3"
expect ui.overlaps == ""
expect ui.offscreen == ""

call gameManager.ButtonsArgs "pause"
frames 1
expect ui.overlaps == ""
expect ui.offscreen == ""
call gameManager.ButtonsArgs "resume"
frames 1

call gameManager.LevelCompleted
frames 1
expect gameManager.LevelCompletePanel.activeSelf == true
set @UI/LevelCompletePanel/DoubleOffer/NoThanks.active true
expect ui.overlaps == ""
expect ui.offscreen == ""
click @UI/LevelCompletePanel/DoubleOffer/NoThanks
expect ui.overlaps == ""
expect ui.offscreen == ""

set MainMenu.currentLevel 2
load 4
until gameManager.infoPanel.activeSelf == true within 30
click @UI/infoPanel/Start
call gameManager.ButtonsArgs "reviveclose"
wait 2.5
expect gameManager.LevelFailPanel.activeSelf == true
set @UI/LevelFailPanel/isnextskip.active true
expect ui.overlaps == ""
expect ui.offscreen == ""

set MainMenu.currentMode 4
set MainMenu.currentLevel 41
load 3
until gameManager.infoPanel.activeSelf == true within 30
click @UI/infoPanel/Start
wait 1
set @UI/KillPanels/Kill8.active true
frames 1
expect ui.overlaps == ""
expect ui.offscreen == ""

set MainMenu.currentMode 6
load 3
until gameManager.betselectionpannel.activeSelf == true within 30
expect ui.overlaps == ""
expect ui.offscreen == ""
store-set reward 6000
call gameManager.ButtonsArgs "four"
until gameManager.foundoppnentpannel.activeSelf == true within 30
expect ui.overlaps == ""
until gameManager.loadingPanal.activeSelf == false within 30
wait 1
expect gameManager.HUD.activeSelf == true
expect @Levels/Mode6/Match.activeSelf == true
set @UI/KillPanels/Kill8.active true
frames 1
expect ui.overlaps == ""
expect ui.offscreen == ""
