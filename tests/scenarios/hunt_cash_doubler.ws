#! args --assets $TESTS/data/hunt
# CashDoubler1 closes the doubling offer and never lowers the stored cash, although the
# key it reads ("TotalDoubleCash") is never written.
set MainMenu.currentLevel 1
load 3
store-set reward 700
call gameManager.CashDoubler1
expect store.reward == 700
expect @UI/LevelCompletePanel/DoubleOffer.activeSelf == false
store-set TotalDoubleCash 900
call gameManager.CashDoubler1
expect store.reward == 900
# Requests record exactly one purpose.
call gameManager.CashDoubler
expect gameManager.isCashDoubler == true
call gameManager.AmoRewardedVideoLoad
expect gameManager.isCashDoubler == false
expect gameManager.isAmo == true
call gameManager.RecieveAmoReward
expect gameManager.isAmo == false
expect gameManager.ammo == 18
