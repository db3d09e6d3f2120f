#! args --assets $TESTS/../assets
# The campaign's revive offers wait: out of shots with targets standing, the warning beeps at
# once and the offer comes 2 s later; out of health, 1.5 s later. Not a frame before.
set MainMenu.currentMode 0
set MainMenu.currentLevel 2
set MainMenu.UnlockLevels 2
load 4
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
frames 2
expect gameManager.totalTarget == 3
set gameManager.ammo 0
frames 1
expect gameManager.isfailbeep.activeSelf == true
expect gameManager.revivepannel.activeSelf == false
wait 1.9
expect gameManager.revivepannel.activeSelf == false
until gameManager.revivepannel.activeSelf == true within 30
expect gameManager.revivepannel.activeSelf == true
expect gameManager.BUlletlowtext.activeSelf == true
expect gameManager.healthlowtext.activeSelf == false
# Health: the same hunt after the revive.
call gameManager.ButtonsArgs "TAPTOSKIPREVIVE"
expect gameManager.revivepannel.activeSelf == false
set gameManager.PLAYERHEALTH.value 0
frames 1
expect gameManager.isfailbeep.activeSelf == true
wait 1.4
expect gameManager.revivepannel.activeSelf == false
until gameManager.revivepannel.activeSelf == true within 30
expect gameManager.revivepannel.activeSelf == true
expect gameManager.healthlowtext.activeSelf == true
