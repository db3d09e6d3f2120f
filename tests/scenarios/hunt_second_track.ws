#! args --assets $TESTS/data/hunt
# Mode 5: clearing the targets never leads to the complete panel, and running out of
# ammunition fails the level at once (no revive).
set MainMenu.currentMode 5
set MainMenu.currentLevel 2
load 4
destroy @Animals/Group2/STAGB
destroy @Animals/Group2/Deer2_1
destroy @Animals/Group2/Deer2_2
destroy @Animals/Group2/Deer2_3
wait 3
expect gameManager.LevelCompletePanel.activeSelf == false
expect store.reward == 0
expect store._Diamonds == 0
load 4
set gameManager.ammo 0
wait 2.1
expect gameManager.LevelFailPanel.activeSelf == true
expect gameManager.revivepannel.activeSelf == false
