#! args --assets $TESTS/../assets
# The level's end in a shipped scene: the complete panel opens on its doubling offer, whose
# "no, thanks" comes up after the panel timer and leads to the reward view; a declined
# revive fails the level onto the fail panel with its own buttons.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
autoplay on
until gameManager.LevelCompletePanel.activeSelf == true within 120
autoplay off
expect @UI/LevelCompletePanel/DoubleOffer.activeSelf == true
expect @UI/LevelCompletePanel/RewardView.activeSelf == false
expect @UI/LevelCompletePanel/DoubleOffer/NoThanks.activeSelf == false
expect store.reward == 1000
wait 6
expect @UI/LevelCompletePanel/DoubleOffer/NoThanks.activeSelf == true
click @UI/LevelCompletePanel/DoubleOffer/NoThanks
expect @UI/LevelCompletePanel/RewardView.activeSelf == true
expect @UI/LevelCompletePanel/DoubleOffer.activeSelf == false
expect gameManager.rewardText.text == "+1000 $"
expect @UI/LevelCompletePanel/RewardView/isnessstt.activeSelf == true

# Giving up on a revive fails the level; the fail panel offers a retry and the way home.
set MainMenu.currentLevel 2
load 4
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
call gameManager.ButtonsArgs "reviveclose"
wait 2.5
expect gameManager.LevelFailPanel.activeSelf == true
expect gameManager.HUD.activeSelf == false
click @UI/LevelFailPanel/Home
expect gameManager.loadingPanal.activeSelf == true
