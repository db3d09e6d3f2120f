#! args --assets $TESTS/data/weapon
# The autoplayer finishes the weapon fixture's level with a person's input only: it turns
# the view through the look axes, raises the scope for the far deer and fires.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
frames 2
expect gameManager.totalTarget == 2
autoplay on
until gameManager.LevelCompletePanel.activeSelf == true within 120
expect store.reward > 0
autoplay off
