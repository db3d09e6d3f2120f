#! args --assets $TESTS/data/menu
# `isendlesstrue` starts endless (4) and versus (6) at once through "equipb", and does
# nothing in the campaign modes and the second track. Mode selection opens the level locks.
load 2
call MainMenu.modeSelection 5
call MainMenu.levelSelection 2
call MainMenu.isendlesstrue
expect @Loading.activeSelf == false
expect @Armory/Bullets.activeSelf == true
wait 1.3
expect scene.index == 2
call MainMenu.modeSelection 3
call MainMenu.isendlesstrue
expect @Loading.activeSelf == false
call MainMenu.modeSelection 4
expect MainMenu.currentMode == 4
call MainMenu.levelSelection 41
call MainMenu.isendlesstrue
expect @Armory/Bullets.activeSelf == false
expect @Loading.activeSelf == true
wait 1.1
expect scene.index == 2
wait 0.2
frames 1
expect scene.index == 5
# Versus: mode 6 with level 0, then the versus button picks its ground.
load 2
call MainMenu.RANDOMLEVEL
expect MainMenu.currentMode == 6
expect MainMenu.currentLevel == 0
call MainMenu.levelSelection 1
call MainMenu.isendlesstrue
wait 1.3
frames 1
expect scene.index == 3
expect MainMenu.currentMode == 6
# Locks open up to "levelsUnlock", overlays up to "TotalUnlockedLevels"; the lists end at 6.
store-set levelsUnlock 2
store-set TotalUnlockedLevels 0
load 2
call MainMenu.modeSelection 0
expect @Levels/Locks/K0.activeSelf == false
expect @Levels/Locks/K2.activeSelf == false
expect @Levels/Locks/K3.activeSelf == true
expect @Levels/Overlays/O0.activeSelf == false
expect @Levels/Overlays/O1.activeSelf == true
store-set levelsUnlock 40
call MainMenu.modeSelection 1
expect @Levels/Locks/K5.activeSelf == false
# Level bookkeeping: the campaign records the level and seeds the overlay count.
store-delete TotalUnlockedLevels
store-set SelectedLevel 4
call MainMenu.modeSelection 2
call MainMenu.NewLevelSystem 5
expect MainMenu.UnlockLevels == 5
expect store.TotalUnlockedLevels == 4
call MainMenu.modeSelection 5
call MainMenu.NewLevelSystem 9
expect MainMenu.UnlockLevels == 5
store-set SelectedLevelA 0
call MainMenu.PlayCurrentUnlockedLevel
expect MainMenu.UnlockLevels == 4
expect MainMenu.UnlockLevelsA == 0
