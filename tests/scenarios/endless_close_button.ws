#! args --assets $TESTS/data/endless
# The complete panel's close button waits 3 s in the campaign modes and 5 s in the others;
# the panel's offer shows the doubled reward; CrossBtn shows the button at once.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
set MainMenu.currentCash 1000
load 3
destroy @Animals/Group1/STAGB
destroy @Animals/Group1/Deer1_1
destroy @Animals/Group1/Deer1_2
wait 0.6
expect gameManager.LevelCompletePanel.activeSelf == true
expect @UI/LevelCompletePanel/Doubler.Text.text == "2000 $"
expect @UI/LevelCompletePanel/CloseBtn.activeSelf == false
wait 2.7
expect @UI/LevelCompletePanel/CloseBtn.activeSelf == false
expect @UI/LevelCompletePanel/Countdown.activeSelf == true
wait 0.4
expect @UI/LevelCompletePanel/CloseBtn.activeSelf == true
expect @UI/LevelCompletePanel/Countdown.activeSelf == false
expect @UI/LevelCompletePanel/Buttons.activeSelf == false
# Outside the campaign (the second track here): 5 s.
set MainMenu.currentMode 5
load 3
set gameManager.LevelCompletePanel.activeSelf true
frames 1
wait 4.7
expect @UI/LevelCompletePanel/CloseBtn.activeSelf == false
wait 0.4
expect @UI/LevelCompletePanel/CloseBtn.activeSelf == true
# The close control does not wait.
set MainMenu.currentMode 0
load 3
destroy @Animals/Group1/STAGB
destroy @Animals/Group1/Deer1_1
destroy @Animals/Group1/Deer1_2
wait 0.6
click @UI/LevelCompletePanel/Buttons/Cross
expect @UI/LevelCompletePanel/CloseBtn.activeSelf == true
expect @UI/LevelCompletePanel/Countdown.activeSelf == false
