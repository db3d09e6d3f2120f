#! args --assets $TESTS/../assets
#! screens 1280 720, 2400 1080, 1024 768
# Against a ghost, at a wide phone screen, a squarish tablet and 1280 x 720: the found
# panel's best time and the HUD's live ghost line cross no other text and no control, and
# stay on screen, with the widest counts a match could show.
set MainMenu.currentMode 6
set MainMenu.currentLevel 1
load 3
store-set reward 1000
store-set-string VersusGhost1_0 "g1|1|won|9000|1|k3000|none"
call gameManager.ButtonsArgs "one"
until gameManager.foundoppnentpannel.activeSelf == true within 10
expect ui.overlaps == ""
expect ui.offscreen == ""
expect @VersusPanels/foundoppnentpannel/Best.crosses == ""
until gameManager.loadingPanal.activeSelf == true within 10
until gameManager.loadingPanal.activeSelf == false within 10
frames 2
set VersusGhostRival.scoreLine.text "GHOST 88 / YOU 88"
expect @UI/HUD/GhostLine.active == true
expect ui.overlaps == ""
expect ui.offscreen == ""
expect @UI/HUD/GhostLine.crosses == ""
