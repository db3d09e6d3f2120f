#! args --assets $TESTS/data/hunt
# A wave level loops back to hunting three times, copying in its scripted waves, before the
# fourth clearing shows the complete panel and writes "TotalUnlockedLevels".
set MainMenu.currentMode 0
set MainMenu.currentLevel 6
set MainMenu.UnlockLevels 6
load 3
expect gameManager.ammo == 38
destroy @Animals/Group6/STAGB
destroy @Animals/Group6/Deer6_1
destroy @Animals/Group6/Deer6_2
destroy @Animals/Group6/Deer6_3
wait 0.6
expect gameManager.wavecount2 == 1
expect tag.Enemy == 2
expect gameManager.LevelCompletePanel.activeSelf == false
destroy @Wave0/W0Deer0
destroy @Wave0/W0Deer1
wait 0.6
expect gameManager.wavecount2 == 2
destroy @Wave1/W1Deer0
destroy @Wave1/W1Deer1
wait 0.6
expect gameManager.wavecount2 == 3
expect store.reward == 0
destroy @Wave2/W2Deer0
destroy @Wave2/W2Deer1
wait 0.6
expect gameManager.LevelCompletePanel.activeSelf == true
expect store.reward == 1000
expect store.SelectedLevel == 6
expect store.levelsUnlock == 6
expect store.TotalUnlockedLevels == 6
expect store._Diamonds == 25
