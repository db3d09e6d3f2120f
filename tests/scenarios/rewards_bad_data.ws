#! args --assets $TESTS/data/rewards
# A stored claim time that does not parse: the check stops with a log line, nothing is
# claimable, nothing is paid and the stored text stays.
store-set reward 200
store-set-string LastRewardTime "yesterday at noon"
store-set LastReward 2
load "Start Menu"
frames 3
expect-log "REWARDS: stored LastRewardTime 'yesterday at noon' is not a round-trip date"
expect DailyRewards.availableReward == 0
expect DailyRewardsInterface.buttonClaim.active == false
call DailyRewards.ClaimPrize
expect store.reward == 200
expect storestr.LastRewardTime == "yesterday at noon"
expect store.LastReward == 2
# Asking for a day that does not exist.
call DailyRewards.GetReward 99
expect-log "REWARDS: no reward for day 99"
call DailyRewardsInterface.OnClaimPrize 0
expect store.reward == 200
