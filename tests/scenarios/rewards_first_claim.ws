#! args --assets $TESTS/data/rewards
# First run: day 1 is claimable with its text and highlight; claiming 100 Cash pays it,
# announces it, stores the claim and starts the countdown.
store-set reward 200
load "Start Menu"
frames 1
expect DailyRewards.availableReward == 1
expect DailyRewards.isInitialized == true
expect DailyRewardsInterface.readyToClaim == true
expect DailyRewardsInterface.buttonClaim.active == true
expect DailyRewardsInterface.textTimeDue.text == "You can claim your reward!"
expect DailyRewardsInterface.dailyRewardsUI.count == 7
expect DailyRewardsInterface.dailyRewardsUI.0.state == 0
expect DailyRewardsInterface.dailyRewardsUI.1.state == 1
expect DailyRewardsInterface.dailyRewardsUI.0.textDay.text == "Day 1"
expect DailyRewardsInterface.dailyRewardsUI.0.textReward.text == "100 Cash"
expect DailyRewardsInterface.dailyRewardsUI.6.textReward.text == "1000 Cash"
# The day-1 highlight shows on the first run; the first panel update wrote "NextReward" (0).
expect @DailyRewardsPanel/Window/Tiles/Glow1.active == true
expect @DailyRewardsPanel/Window/Tiles/Glow2.active == false
expect stored.NextReward == true
expect store.NextReward == 0
expect DailyReward.TotalCash == 200
click DailyRewardsInterface.buttonClaim
expect store.reward == 300
expect DailyReward.TotalCash == 300
expect @Rewards/Offers/Balance/Value.Text.text == "300"
expect DailyRewardsInterface.panelReward.active == true
expect DailyRewardsInterface.textReward.text == "You got 100 Cash!"
expect store.LastReward == 1
expect storestr.LastRewardTime != ""
expect store.DebugTime == 0
expect DailyRewards.availableReward == 0
expect DailyRewardsInterface.buttonClaim.active == false
expect DailyRewardsInterface.dailyRewardsUI.0.state == 2
expect DailyRewardsInterface.dailyRewardsUI.0.claimedMark.active == true
expect @DailyRewardsPanel/Window/Tiles/Glow1.active == false
frames 1
expect DailyRewardsInterface.textTimeDue.text == "Next reward in 23:59:59"
# A second claim the same day pays nothing.
call DailyRewards.ClaimPrize
expect store.reward == 300
click DailyRewardsInterface.buttonCloseReward
expect DailyRewardsInterface.panelReward.active == false
# The next visit does not show the highlight again.
expect stored.NextReward == true
# A balance changed elsewhere (the armory, a video) shows in the offers column by the next frame.
store-set reward 750
frames 1
expect DailyReward.TotalCash == 750
expect @Rewards/Offers/Balance/Value.Text.text == "750"
