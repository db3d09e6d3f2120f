#! args --assets $TESTS/data/hunt
# A failure reported after the last target died shows no fail panel.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
call gameManager.LevelFail
destroy @Animals/Group1/STAGB
destroy @Animals/Group1/Deer1_1
destroy @Animals/Group1/Deer1_2
wait 2.1
expect gameManager.LevelFailPanel.activeSelf == false
expect gameManager.LevelCompletePanel.activeSelf == true
