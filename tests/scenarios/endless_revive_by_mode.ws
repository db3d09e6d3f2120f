#! args --assets $TESTS/data/endless
# The revive offers by mode. Out of ammunition with more than one target left: mode 4 offers
# after 1.5 s, mode 5 fails at once, mode 6 never offers. Out of health: 1.5 s in any mode.
set MainMenu.currentMode 4
set MainMenu.currentLevel 41
load 3
set gameManager.ammo 0
frames 1
expect gameManager.isfailbeep.activeSelf == true
wait 1.4
expect gameManager.revivepannel.activeSelf == false
until gameManager.revivepannel.activeSelf == true within 30
expect gameManager.revivepannel.activeSelf == true
expect gameManager.BUlletlowtext.activeSelf == true
expect gameManager.healthlowtext.activeSelf == false
expect gameManager.Player.activeSelf == false
expect gameManager.ispannelendless.activeSelf == false
expect gameManager.isfailbeep.activeSelf == false
# The answer re-arms it; then the health offer.
call gameManager.ButtonsArgs "TAPTOSKIPREVIVE"
expect gameManager.revivepannel.activeSelf == false
expect gameManager.ammo == 30
set gameManager.PLAYERHEALTH.value 0
frames 1
wait 1.4
expect gameManager.revivepannel.activeSelf == false
until gameManager.revivepannel.activeSelf == true within 30
expect gameManager.revivepannel.activeSelf == true
expect gameManager.healthlowtext.activeSelf == true
expect gameManager.BUlletlowtext.activeSelf == false
# Mode 5: no offer for ammunition, the level fails.
set MainMenu.currentMode 5
set MainMenu.currentLevel 2
load 3
set gameManager.ammo 0
frames 1
expect gameManager.istruerevive == true
expect gameManager.leveldeatheffect.activeSelf == true
wait 2.1
expect gameManager.LevelFailPanel.activeSelf == true
expect gameManager.revivepannel.activeSelf == false
# Mode 6: never for ammunition; health still offers.
set MainMenu.currentMode 6
set MainMenu.currentLevel 2
load 3
set gameManager.ammo 0
wait 3
expect gameManager.istruerevive == true
expect gameManager.revivepannel.activeSelf == false
expect gameManager.LevelFailPanel.activeSelf == false
set gameManager.PLAYERHEALTH.value 0
until gameManager.revivepannel.activeSelf == true within 30
expect gameManager.revivepannel.activeSelf == true
expect gameManager.healthlowtext.activeSelf == true
