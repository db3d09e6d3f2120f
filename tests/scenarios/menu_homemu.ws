#! args --assets $TESTS/data/menu
# After a hunt left by "homemu", every later menu start of the run opens the mode panel;
# back from a completed level, the menu reopens in the mode just played.
load 2
expect @Main.activeSelf == true
expect @Modes.activeSelf == false
set MainMenu.ishomemu true
load 2
expect @Main.activeSelf == false
expect @Modes.activeSelf == true
load 2
expect @Main.activeSelf == false
expect @Modes.activeSelf == true
set MainMenu.ishomemu false
set gameManager.isLevelComplete true
set MainMenu.currentMode 3
store-set levelsUnlock 1
load 2
expect @Main.activeSelf == false
expect @Levels.activeSelf == true
expect MainMenu.currentMode == 3
expect @Levels/Locks/K1.activeSelf == false
