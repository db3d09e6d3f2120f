#! args --assets $TESTS/data/hunt
# Out of ammunition in the campaign: a revive is offered only while more than one target
# is left; with one left nothing happens and the level stays open.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
load 3
set gameManager.ammo 0
frames 1
expect gameManager.istruerevive == false
expect gameManager.isfailbeep.activeSelf == true
until gameManager.revivepannel.activeSelf == true within 30
expect gameManager.revivepannel.activeSelf == true
expect gameManager.BUlletlowtext.activeSelf == true
expect gameManager.isfailbeep.activeSelf == false
# The revive answer re-arms the offer: 30 shots, 1550 health.
set gameManager.PLAYERHEALTH.value 100
call gameManager.ButtonsArgs "TAPTOSKIPREVIVE"
expect gameManager.ammo == 30
expect gameManager.PLAYERHEALTH.value == 1650
expect gameManager.istruerevive == true
expect gameManager.revivepannel.activeSelf == false
set gameManager.ammo 0
frames 1
expect gameManager.istruerevive == false
# Declining fails the level, and the offer already on its way stays away.
call gameManager.ButtonsArgs "reviveclose"
wait 2.1
expect gameManager.LevelFailPanel.activeSelf == true
expect gameManager.revivepannel.activeSelf == false
expect time.paused == false
# One target left and no ammunition: no offer, no failure.
load 3
destroy @Animals/Group1/STAGB
destroy @Animals/Group1/Deer1_1
set gameManager.ammo 0
wait 3
expect gameManager.istruerevive == true
expect gameManager.revivepannel.activeSelf == false
expect gameManager.LevelFailPanel.activeSelf == false
# Out of health: the health offer after 1.5 s, in any mode.
set gameManager.PLAYERHEALTH.value 0
until gameManager.revivepannel.activeSelf == true within 30
expect gameManager.revivepannel.activeSelf == true
expect gameManager.healthlowtext.activeSelf == true
