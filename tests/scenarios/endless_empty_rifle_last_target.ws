#! args --assets $TESTS/data/endless
# Out of rounds with one target left: no revive offer while the last round may still be on
# its way, but a target still standing 4 s later gets the offer (1.5 s after, in mode 4)
# instead of leaving the hunter stuck with an empty rifle.
set MainMenu.currentMode 4
set MainMenu.currentLevel 41
load 3
destroy @Arena/Waves/Wave0/W0b
set gameManager.ammo 0
frames 1
expect gameManager.isfailbeep.activeSelf == false
wait 3.9
expect gameManager.isfailbeep.activeSelf == false
expect gameManager.revivepannel.activeSelf == false
wait 0.2
expect gameManager.isfailbeep.activeSelf == true
until gameManager.revivepannel.activeSelf == true within 30
expect gameManager.revivepannel.activeSelf == true
expect gameManager.BUlletlowtext.activeSelf == true
