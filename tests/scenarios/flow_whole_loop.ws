#! args --assets $TESTS/data/flow
# The whole loop: launch, menu, a hunt completed, "home", the menu with the new balances.
memory 2048
store-set FirstTime 1
store-set reward 300
store-set _Diamonds 10
load 0
until scene.index == 2
expect MainMenu.totalCash == 300
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
click @Canvas/Main/Play
frames 1
expect scene.index == 3
until gameManager.infoPanel.activeSelf == true
call gameManager.ButtonsArgs "info"
destroy @Animals/Group1/STAGB
destroy @Animals/Group1/Deer1_1
destroy @Animals/Group1/Deer1_2
wait 0.6
expect gameManager.LevelCompletePanel.activeSelf == true
expect store.reward == 1300
expect store._Diamonds == 35
expect store.SelectedLevel == 1
# A new player's first level: no interstitial, even once one is loaded.
until AdSdk.interstitialReady == true
call GoogleAdsNewHunting.LoadssssAd
frames 1
expect AdSdk.showing == ""
call gameManager.ButtonsArgs "home"
frames 1
expect scene.index == 2
expect store.reward == 1300
expect store._Diamonds == 35
expect MainMenu.totalCash == 1300
expect MainMenu.totalDiamonds == 35
expect GoogleAdsNewHunting._instance.name == "GoogleAdsNewHunting"
