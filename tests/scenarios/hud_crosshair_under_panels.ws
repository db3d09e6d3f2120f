#! args --assets $TESTS/../assets
# The crosshair is drawn over the hunt and never over a panel that covers it: not on the
# brief, the pause panel, the revive offer or the loading panel, even while the rifle is
# still up behind them; it is back as soon as the panel goes.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
until gameManager.infoPanel.activeSelf == true within 30
expect gui.draws == ""
click @UI/infoPanel/Start
frames 2
expect gui.draws == "crosshair"
call gameManager.ButtonsArgs "pause"
frames 1
expect gui.draws == ""
call gameManager.ButtonsArgs "resume"
frames 2
expect gui.draws == "crosshair"
# Panels that come up over a rifle still in hand.
set gameManager.revivepannel.active true
frames 1
expect gameManager.Player.activeSelf == true
expect gui.draws == ""
set gameManager.revivepannel.active false
set gameManager.loadingPanal.active true
frames 1
expect gui.draws == ""
set gameManager.loadingPanal.active false
frames 1
expect gui.draws == "crosshair"
