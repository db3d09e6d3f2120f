# A fresh process starts with the carry-over state and the shared fields at their first values.
expect MainMenu.currentLevel == 0
expect MainMenu.currentMode == 0
expect MainMenu.UnlockLevels == 0
expect MainMenu.UnlockLevelsA == 0
expect MainMenu.TotalUnlockedLevels == 0
expect MainMenu.currentGun == 0
expect MainMenu.currentbullet == 0
expect MainMenu.currentCash == 1000
expect MainMenu.currentAmmo == 5
expect MainMenu.totalCash == 0
expect MainMenu.totalDiamonds == 0
expect MainMenu.instance == none
expect MainMenu.ishomemu == false
expect gameManager.instance == none
expect gameManager.ammo == 0
expect gameManager.isLevelComplete == false
expect gameManager.Wavescount == 0
expect Gun.ins == none
expect Gun.isReloading == false
expect Gun.isZooming == false
# They are plain fields: written values stay, across scene loads too.
set MainMenu.currentLevel 27
set MainMenu.currentMode 4
set gameManager.ammo 8
load "Start Menu"
load 3
expect MainMenu.currentLevel == 27
expect MainMenu.currentMode == 4
expect gameManager.ammo == 8
