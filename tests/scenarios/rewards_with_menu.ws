#! args --assets $TESTS/data/rewards
# With the menu controller: its panel reference follows the calendar that stays, and the
# two-day grant goes through the menu's own unlock operations.
load "Menu With Controller"
frames 1
expect MainMenu.dailyRewardsss.active == true
click DailyRewardsInterface.buttonClaim
load "Hunt"
frames 1
load "Menu With Controller"
frames 1
# The menu hid its own copy at once; showing it (the menu's daily button) shows the kept one.
expect @DailyRewardsPanel.active == false
set MainMenu.dailyRewardsss.activeSelf true
frames 1
expect @DailyRewardsPanel.active == true
expect MainMenu.dailyRewardsss == @DailyRewardsPanel
expect MainMenu.dailyRewardsss.DailyRewards.lastReward == 1
clock +50
focus lost
focus gained
frames 1
expect storestr.UnlockAllWeapons == "True"
expect store.gun10 == 1
expect store.bul10 == 1
set MainMenu.dailyRewardsss.activeSelf false
expect @DailyRewardsPanel.active == false
