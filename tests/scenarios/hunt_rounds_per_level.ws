#! args --assets $TESTS/../assets
# The rounds a hunt starts with are the level's own, from its targets, their species and the
# kit a player has by then; the brief says them, with where a round kills at once. The arena
# and versus keep the carried five and three.
# level 1: two stags, the starting kit (3 body shots each) and as many again
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
load 3
until gameManager.infoPanel.activeSelf == true within 30
expect gameManager.ammo == 12
expect @UI/infoPanel/infoRoundsText.Text.text == "12"
expect @UI/infoPanel/RoundsLabel.Text.text == "ROUNDS"
expect @UI/infoPanel/AimTip.Text.text == "Head or heart kills at once; a body shot may need more"
expect @UI/infoPanel/infoTargetText.Text.text == "2"
expect ui.overlaps == ""
# The HUD's count is the same figure once the hunt starts.
click @UI/infoPanel/Start
wait 0.5
expect @UI/HUD/ammoText.Text.text == "12"

# level 6, a wave level: the waves' animals are counted in
set MainMenu.currentLevel 6
load 3
expect gameManager.ammo == 33
# level 22: one elephant, rifle and bullet 4 (3 body shots) and as many again less a third
set MainMenu.currentLevel 22
load 5
expect gameManager.ammo == 6
expect @UI/infoPanel/infoRoundsText.Text.text == "6"
# level 40: the triceratops, kit 5 (4 body shots) and two spare
set MainMenu.currentLevel 40
load 3
expect gameManager.ammo == 6
# The Wild Track plays level 2 with level 2's rounds.
set MainMenu.currentMode 5
set MainMenu.currentLevel 2
load 4
expect gameManager.ammo == 18
# The endless arena has no level content: the carried rounds.
set MainMenu.currentMode 4
set MainMenu.currentLevel 41
load 5
expect gameManager.ammo == 8
