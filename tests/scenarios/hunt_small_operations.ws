#! args --assets $TESTS/data/hunt
# The controller's smaller operations: death sound by the last completed level, the time
# display, the menu's animal prices, level 19's moving path, the store link and the
# bullet-camera skip.
load "Start Menu"
store-set SelectedLevel 7
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
load 3
expect gameManager.audio_.clip == "death_deer"
expect gameManager.PriceTextanimalsint.text == "2500"
expect gameManager.PriceDiamondsanimalsint.text == "20"
call gameManager.DisplayTime 125
expect gameManager.timeText.text == "TIME LEFT: 02:06"
store-set SelectedLevel 12
load 3
expect gameManager.audio_.clip == "death_elephant"
store-set SelectedLevel 13
load 3
expect gameManager.audio_.clip == "roar"
# Level 19, the level being played (not the last one completed), rides the moving path.
store-set SelectedLevel 19
load 3
call gameManager.ButtonsArgs "info"
expect @MovingPath.childCount == 0
set MainMenu.currentLevel 19
store-set SelectedLevel 3
load 3
call gameManager.ButtonsArgs "info"
expect @MovingPath.childCount == 1
# The store link opens the game's page through the device, never a shell.
call gameManager.Amarket
expect Device.openedUrl == "https://play.google.com/store/apps/details?id=com.wildscope.sniperhunt"
# The bullet-camera skip: time back to normal and the completion 1.9 s later.
set time.scale 0.2
call gameManager.isactionwa
expect time.scale == 1
expect time.fixed == 0.045
wait 1.8
expect gameManager.deathcameera.activeSelf == false
wait 0.2
expect gameManager.deathcameera.activeSelf == true
