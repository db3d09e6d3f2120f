#! args --assets $TESTS/../assets
# Level 19's cart carries the hunter: decided by the level being played, not by the last
# level completed.
store-set SelectedLevel 19
set MainMenu.currentMode 0
set MainMenu.currentLevel 2
set MainMenu.UnlockLevels 2
load 4
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
expect @MovingPath.childCount == 0
store-set SelectedLevel 4
set MainMenu.currentLevel 19
set MainMenu.UnlockLevels 19
load 4
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
expect @MovingPath.childCount == 1
expect @MovingPath/Player.active == true
