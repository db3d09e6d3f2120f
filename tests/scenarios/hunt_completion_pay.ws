#! args --assets $TESTS/data/hunt
# First completion pays currentCash and 25 diamonds and advances the progress keys; a
# replay of any completed level, the last one included, pays half; diamonds come with every
# completion.
store-set levelsUnlock 4
set MainMenu.currentMode 0
set MainMenu.currentLevel 5
set MainMenu.UnlockLevels 5
load 5
expect gameManager.totalTarget == 3
expect gameManager.animalsnameintroCOMPLETE.text == "JUNGLE MOUNTAIN STAG"
destroy @Animals/Group5/STAGB
destroy @Animals/Group5/Deer5_1
destroy @Animals/Group5/Deer5_2
frames 1
expect gameManager.totalTarget == 0
wait 0.6
expect gameManager.LevelCompletePanel.activeSelf == true
expect gameManager.rewardText.text == "+1000 $"
expect store.SelectedLevel == 5
expect store.levelsUnlock == 5
expect store.reward == 1000
expect store._Diamonds == 25
expect store.TotalUnlockedLevels == 0
# The completion pays once, however long the panel stays.
wait 2
expect store.reward == 1000
expect store._Diamonds == 25
# Level 5 again is a replay too: half (it used to pay in full, again and again).
load 5
destroy @Animals/Group5/STAGB
destroy @Animals/Group5/Deer5_1
destroy @Animals/Group5/Deer5_2
wait 0.6
expect gameManager.rewardText.text == "+500 $"
expect store.reward == 1500
expect store._Diamonds == 50
expect store.levelsUnlock == 5
# Level 3 afterwards is a replay: half.
set MainMenu.currentLevel 3
set MainMenu.UnlockLevels 3
load 5
destroy @Animals/Group3/STAGB
destroy @Animals/Group3/Deer3_1
destroy @Animals/Group3/Deer3_2
destroy @Animals/Group3/Deer3_3
destroy @Animals/Group3/Deer3_4
wait 0.6
expect gameManager.rewardText.text == "+500 $"
expect store.reward == 2000
expect store._Diamonds == 75
expect store.SelectedLevel == 3
expect store.levelsUnlock == 5
