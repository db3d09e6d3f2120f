# The score bonus banner of a hit shows for a moment and hides itself, each time it comes up.
set MainMenu.currentLevel 1
load 3
call gameManager.ButtonsArgs "info"
set gameManager.scorebonouspannel.active true
wait 1
expect gameManager.scorebonouspannel.activeSelf == true
wait 0.6
expect gameManager.scorebonouspannel.activeSelf == false
set gameManager.scorebonouspannel.active true
wait 1.6
expect gameManager.scorebonouspannel.activeSelf == false
