#! args --assets $TESTS/data/hunt
# "next" advances the campaign into the level's scene; after level 40, and in modes above
# 3, it shows the loading panel and loads nothing. "home" returns to the menu.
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
expect MainMenu.currentLevel == 41
expect gameManager.loadingPanal.activeSelf == true
frames 2
expect scene.index == 3
set MainMenu.currentMode 4
set MainMenu.currentLevel 7
load 3
call gameManager.ButtonsArgs "next"
expect MainMenu.currentLevel == 7
expect gameManager.loadingPanal.activeSelf == true
expect gameManager.isLevelComplete == true
frames 2
expect scene.index == 3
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
