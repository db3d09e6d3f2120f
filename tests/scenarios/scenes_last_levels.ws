#! args --assets $TESTS/../assets
# The campaign's end on the shipped scenes: level 39 offers Next to level 40; level 40
# offers Home and Replay but no Next, and a "next" sent anyway goes home, never to a
# loading screen that waits for nothing.
store-set levelsUnlock 38
set MainMenu.currentMode 0
set MainMenu.currentLevel 39
set MainMenu.UnlockLevels 39
load 4
expect gameManager.totalTarget > 0
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
call gameManager.LevelComplete
wait 0.6
expect gameManager.LevelCompletePanel.activeSelf == true
wait 3.2
click @UI/LevelCompletePanel/DoubleOffer/NoThanks
expect store.levelsUnlock == 39
expect @UI/LevelCompletePanel/RewardView/isnessstt.activeSelf == true
click @UI/LevelCompletePanel/RewardView/isnessstt
frames 2
expect MainMenu.currentLevel == 40
expect scene.index == 3
expect gameManager.loadingPanal.activeSelf == false
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
call gameManager.LevelComplete
wait 0.6
expect gameManager.LevelCompletePanel.activeSelf == true
expect store.levelsUnlock == 40
wait 3.2
click @UI/LevelCompletePanel/DoubleOffer/NoThanks
expect @UI/LevelCompletePanel/RewardView/isnessstt.activeSelf == false
expect @UI/LevelCompletePanel/RewardView/Home.activeSelf == true
expect @UI/LevelCompletePanel/RewardView/Restart.activeSelf == true
call gameManager.ButtonsArgs "next"
frames 2
expect scene.index == 2
expect MainMenu.currentLevel == 40
