#! args --assets $TESTS/data/hunt
# Mode 3 on level 3 counts one target less, so the level completes while one object
# tagged "Enemy" is still present.
set MainMenu.currentMode 3
set MainMenu.currentLevel 3
set MainMenu.UnlockLevels 3
load 5
expect tag.Enemy == 5
expect gameManager.totalTarget == 4
destroy @Animals/Group3/STAGB
destroy @Animals/Group3/Deer3_1
destroy @Animals/Group3/Deer3_2
destroy @Animals/Group3/Deer3_3
wait 0.6
expect tag.Enemy == 1
expect gameManager.LevelCompletePanel.activeSelf == true
expect store.levelsUnlock == 3
