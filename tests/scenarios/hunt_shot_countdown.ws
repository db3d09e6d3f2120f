#! args --assets $TESTS/data/hunt
# The shot countdown counts down from 3.3 s in whole numbers and disappears at 1.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
load 3
set gameManager.timeLeft 3.3
set gameManager.istexxt.active true
call gameManager.starttextshotR
expect gameManager.startText.text == "3"
expect gameManager.istexxt.activeSelf == true
set gameManager.timeLeft 1.6
call gameManager.starttextshotR
expect gameManager.startText.text == "2"
set gameManager.timeLeft 1.01
call gameManager.starttextshotR
expect gameManager.startText.text == "1"
expect gameManager.istexxt.activeSelf == false
