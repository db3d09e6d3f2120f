#! args --assets $TESTS/data/hunt
# A bet is checked against the stored cash it comes out of, so the cash never goes below
# zero even when the menu's cached balance is higher; the cache follows the stake.
set MainMenu.currentMode 6
set MainMenu.currentLevel 0
load 3
set MainMenu.totalCash 3000
store-set reward 100
call gameManager.ButtonsArgs "Two"
expect store.reward == 100
expect gameManager.inapppannelbet.activeSelf == true
call gameManager.ButtonsArgs "BETFALSE"
expect gameManager.inapppannelbet.activeSelf == false
expect gameManager.betselectionpannel.activeSelf == true
store-set reward 5000
call gameManager.ButtonsArgs "four"
expect store.reward == 0
expect MainMenu.totalCash == 0
expect gameManager.waitingpannel.activeSelf == true
expect gameManager.betselectionpannel.activeSelf == false
store-set reward 10000
call gameManager.ButtonsArgs "five"
expect store.reward == 0
