#! args --assets $TESTS/../assets
# The complete panel's doubling offer on the shipped scenes: it names its amount, and once
# the video has been watched to its end the level's reward is paid a second time, exactly
# once; the panel shows the doubled figure and the offer goes away. Earned cash and diamonds
# stand beside the new balances.
load 0
until scene.index == 2 within 60
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
store-set reward 200
store-set _Diamonds 5
load 3
autoplay on
until gameManager.LevelCompletePanel.activeSelf == true within 120
autoplay off
expect store.reward == 1200
expect store._Diamonds == 30
expect @UI/LevelCompletePanel/DoubleOffer.activeSelf == true
expect @UI/LevelCompletePanel/DoubleOffer/Amount.Text.text == "2000 $"
expect @UI/LevelCompletePanel/ldobletextt.Text.text == "LEVEL 1"
frames 5
expect @UI/LevelCompletePanel/DoubleOffer/Amount.Text.text == "2000 $"
expect gameManager.rewardText.text == "+1000 $"
expect gameManager.rewardDiamondsText.text == "+25"
expect gameManager.scorenametextcomplete.text == "1200"
expect gameManager.scoreametextgameplaycomplete.text == "30"
# A new player's first level brings no interstitial, not even at its end.
expect AdSdk.showing == ""
until AdSdk.rewardedReady == true within 30
click @UI/LevelCompletePanel/DoubleOffer/MakeItDoubleUsingReward
frames 1
expect AdSdk.showing == "rewarded"
# Nothing is paid while the video plays.
expect store.reward == 1200
ads finish
frames 2
expect store.reward == 2200
expect gameManager.rewardText.text == "+2000 $"
expect @UI/LevelCompletePanel/DoubleOffer.activeSelf == false
expect @UI/LevelCompletePanel/RewardView.activeSelf == true
expect gameManager.scorenametextcomplete.text == "2200"
# A second doubling, by video or by command, pays nothing more.
call gameManager.ButtonsArgs "reward"
call gameManager.CashDoubler
frames 1
expect AdSdk.showing == ""
expect store.reward == 2200
# Level 1 leads on to level 2.
expect @UI/LevelCompletePanel/RewardView/isnessstt.activeSelf == true
