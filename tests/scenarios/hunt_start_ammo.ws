#! args --assets $TESTS/data/hunt
# Starting ammunition: currentAmmo + 3, plus 30 on the wave levels in the campaign modes.
set MainMenu.currentLevel 1
set MainMenu.currentMode 0
load 3
expect gameManager.ammo == 8
expect gameManager.instance.ammoText.text == "8"
expect gameManager.infoRewardText.text == "1000 $"
expect gameManager.infoTargetText.text == "3"
expect gameManager.HUD.activeSelf == false
# The player stands on the first firing spot of level 1's content.
expect @Player.position.x == 0
expect @Player.position.y == 2
expect @Player.position.z == -5
set MainMenu.currentLevel 6
load 3
expect gameManager.ammo == 38
set MainMenu.currentMode 5
load 3
expect gameManager.ammo == 8
# Mode 4 keeps the position the scene gives the player.
set MainMenu.currentMode 4
set MainMenu.currentLevel 2
load 4
expect @Player.position.x == 100
expect gameManager.levelnumber.text == "Endless Level"
