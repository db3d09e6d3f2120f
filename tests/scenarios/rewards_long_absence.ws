#! args --assets $TESTS/data/rewards
# 80 hours away: day 1 again and nothing granted.
load "Start Menu"
frames 1
click DailyRewardsInterface.buttonClaim
store-set LastReward 5
clock +80
focus lost
focus gained
frames 1
expect DailyRewards.availableReward == 1
expect DailyRewardsInterface.dailyRewardsUI.0.state == 0
expect storestr.UnlockAllWeapons == ""
expect storestr.UnlockAllWeaponsbul == ""
expect stored.gun1 == false
expect stored.bul1 == false
