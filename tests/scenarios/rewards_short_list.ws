#! args --assets $TESTS/data/rewards
# A stored day past the end of a shorter reward list: nothing to claim, nothing paid.
load "Short"
frames 1
expect DailyRewards.availableReward == 1
call DailyRewards.ClaimPrize
expect store.reward == 10
store-set LastReward 5
clock +30
focus lost
focus gained
frames 2
expect-log "REWARDS: stored LastReward 5 is outside the 3 days of the calendar"
expect DailyRewards.availableReward == 0
call DailyRewards.ClaimPrize
expect store.reward == 10
expect store.LastReward == 5
# A record without an amount names the prize and pays nothing.
store-set LastReward 2
focus lost
focus gained
frames 2
expect DailyRewards.availableReward == 3
click DailyRewardsInterface.buttonClaim
expect @Calendar/Won.Text.text == "You got Rifle!"
expect store.reward == 10
