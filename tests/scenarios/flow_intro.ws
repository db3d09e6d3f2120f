#! args --assets $TESTS/data/flow
# The intro of a hunting scene: skip overlay up, heads-up display and player hidden; its end
# brings the intro panel; "info" starts the hunt and removes the rig.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
load 3
expect destroy.INS.name == "IntroCamera"
expect gameManager.isskiptrue.activeSelf == true
expect gameManager.HUD.activeSelf == false
expect gameManager.Player.activeSelf == false
expect gameManager.infoPanel.activeSelf == false
wait 2.1
expect gameManager.infoPanel.activeSelf == true
expect gameManager.isskiptrue.activeSelf == false
call gameManager.ButtonsArgs "info"
frames 1
expect destroy.INS == none
expect gameManager.HUD.activeSelf == true
expect gameManager.Player.activeSelf == true

# Skipped, then "info" at once: the intro's own end never comes back.
load 3
click @UI/isskiptrue
expect gameManager.infoPanel.activeSelf == true
call gameManager.ButtonsArgs "info"
wait 3
expect gameManager.infoPanel.activeSelf == false
expect destroy.INS == none

# Versus: the end of the intro starts the hunt without the intro panel.
set MainMenu.currentMode 6
load 3
click @UI/isskiptrue
expect gameManager.infoPanel.activeSelf == false
expect gameManager.HUD.activeSelf == true
frames 1
expect destroy.INS == none
