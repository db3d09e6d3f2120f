#! args --assets $TESTS/data/hunt
# Mode 5, the Wild Track: clearing the targets ends on the complete panel and pays as a
# campaign level does, kept on the track's own record; running out of ammunition with
# targets standing fails the level at once (no revive), and the panel says why.
set MainMenu.currentMode 5
set MainMenu.currentLevel 2
load 4
destroy @Animals/Group2/STAGB
destroy @Animals/Group2/Deer2_1
destroy @Animals/Group2/Deer2_2
destroy @Animals/Group2/Deer2_3
wait 3
expect gameManager.LevelCompletePanel.activeSelf == true
expect gameManager.HUD.activeSelf == false
expect gameManager.rewardText.text == "+1000 $"
expect store.reward == 1000
expect store._Diamonds == 25
expect store.levelsUnlockunlock == 2
expect store.levelsUnlock == 0
# Level 3 comes next on this track.
expect gameManager.isnessstt.activeSelf == true
# A replay of the same level on the track pays half.
load 4
destroy @Animals/Group2/STAGB
destroy @Animals/Group2/Deer2_1
destroy @Animals/Group2/Deer2_2
destroy @Animals/Group2/Deer2_3
wait 3
expect gameManager.rewardText.text == "+500 $"
expect store.reward == 1500
expect store._Diamonds == 50
expect store.levelsUnlockunlock == 2
load 4
set gameManager.ammo 0
wait 2.1
expect gameManager.LevelFailPanel.activeSelf == true
expect gameManager.revivepannel.activeSelf == false
