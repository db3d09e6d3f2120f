#! args --assets $TESTS/data/hunt
# "next" advances the campaign into the level's scene; after level 40, and in the endless
# and versus modes, there is no next level: it goes back to the menu rather than leave the
# loading panel up over nothing. "home" returns to the menu.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
call gameManager.ButtonsArgs "next"
expect gameManager.isLevelComplete == true
expect MainMenu.currentLevel == 2
expect MainMenu.UnlockLevels == 2
frames 1
expect scene.index == 4
expect gameManager.isLevelComplete == false
call gameManager.ButtonsArgs "next"
frames 1
expect scene.index == 5
expect MainMenu.currentLevel == 3
set MainMenu.currentLevel 40
load 3
call gameManager.ButtonsArgs "next"
expect MainMenu.currentLevel == 40
frames 2
expect scene.index == 2
set MainMenu.currentMode 4
set MainMenu.currentLevel 7
load 3
call gameManager.ButtonsArgs "next"
expect MainMenu.currentLevel == 7
expect gameManager.isLevelComplete == true
frames 2
expect scene.index == 2
# The Wild Track goes on to its next level as the campaign does.
set MainMenu.currentMode 5
set MainMenu.currentLevel 2
load 4
call gameManager.ButtonsArgs "next"
frames 1
expect MainMenu.currentLevel == 3
expect scene.index == 5
# "home": back to the menu, "TotalUnlockedLevels" written back from the scene's copy.
set MainMenu.currentMode 0
store-set TotalUnlockedLevels 9
load 3
store-set TotalUnlockedLevels 12
store-set SelectedLevel 4
call gameManager.ButtonsArgs "home"
expect store.TotalUnlockedLevels == 9
frames 1
expect scene.index == 2
expect MainMenu.ishomemu == false
load 3
call gameManager.ButtonsArgs "homemu"
frames 1
expect MainMenu.ishomemu == true
expect scene.index == 2
# "restart" reloads the active scene.
load 4
call gameManager.ButtonsArgs "restart"
frames 1
expect scene.index == 4
