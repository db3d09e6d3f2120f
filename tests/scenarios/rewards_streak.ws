#! args --assets $TESTS/data/rewards
# The streak: 30 hours after day 3 of 7 offers day 4; 30 hours after day 7 starts again at
# day 1; the device clock set back by 30 hours counts as one day.
load "Start Menu"
frames 1
click DailyRewardsInterface.buttonClaim
store-set LastReward 3
clock +30
focus lost
focus gained
frames 1
expect DailyRewards.availableReward == 4
expect store.NextReward == 4
expect DailyRewardsInterface.readyToClaim == true
expect DailyRewardsInterface.dailyRewardsUI.2.state == 2
expect DailyRewardsInterface.dailyRewardsUI.3.state == 0
expect DailyRewardsInterface.dailyRewardsUI.4.state == 1
store-set reward 0
click DailyRewardsInterface.buttonClaim
expect store.reward == 300
expect store.LastReward == 4
expect DailyRewardsInterface.textReward.text == "You got 300 Cash!"
# After the last day of the cycle.
store-set LastReward 7
clock +30
focus lost
focus gained
frames 1
expect DailyRewards.availableReward == 1
expect DailyRewards.lastReward == 0
expect DailyRewardsInterface.dailyRewardsUI.6.state == 1
click DailyRewardsInterface.buttonClaim
expect store.LastReward == 1
# The clock set back.
clock -30
focus lost
focus gained
frames 1
expect DailyRewards.availableReward == 2
expect store.NextReward == 2
