#! args --assets $TESTS/../assets
# The menu's fifth mode, the Wild Track, on the shipped scenes: the hunt ends on the
# complete panel when its last target falls and pays as a campaign level does; the pause
# panel's balances follow the stored ones.
store-set reward 200
set MainMenu.currentMode 5
set MainMenu.currentLevel 1
load 3
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
call gameManager.ButtonsArgs "pause"
expect gameManager.pauseCashText.text == "200"
call gameManager.ButtonsArgs "resume"
autoplay on
until gameManager.LevelCompletePanel.activeSelf == true within 120
autoplay off
expect gameManager.HUD.activeSelf == false
expect store.reward == 1200
expect store._Diamonds == 25
expect store.levelsUnlockunlock == 1
expect gameManager.rewardText.text == "+1000 $"
expect @UI/LevelCompletePanel/RewardView/isnessstt.activeSelf == true
