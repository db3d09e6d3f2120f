#! args --assets $TESTS/../assets
# Balances and counters stop at 999999999 however they are paid, and a purse edited past it
# comes back to it: never wrapped negative. An energy timer edited to the 32-bit limit is
# read as one refill wait.
store-set FirstTime 0
store-set _Diamonds 2147483647
store-set reward 2147483647
store-set energy 3
store-set energyTimer 2147483647
load 0
until scene.index == 2 within 60
# The first start's 500 diamonds.
expect store._Diamonds == 999999999
frames 2
expect store.energyTimer == 119
expect store.energy == 3
# The menu's video: 1000 cash.
until AdSdk.rewardedReady == true within 30
set MainMenu.iswatchbool true
call GoogleAdsNewHunting.ShowRewardBasedVideo
frames 1
expect AdSdk.showing == "rewarded"
ads finish
frames 1
expect store.reward == 999999999
expect MainMenu.totalCash == 999999999
# A level's reward and its diamonds on a full purse.
store-set reward 2147483647
store-set _Diamonds 2147483647
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
autoplay on
until gameManager.LevelCompletePanel.activeSelf == true within 120
autoplay off
expect store.reward == 999999999
expect store._Diamonds == 999999999
