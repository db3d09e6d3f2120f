#! args --assets $TESTS/data/rewards
# Back after exactly two days: the streak restarts and every rifle and bullet is granted;
# after three days or more (80 hours) nothing is granted.
load "Start Menu"
frames 1
click DailyRewardsInterface.buttonClaim
store-set LastReward 4
clock +50
focus lost
focus gained
frames 1
expect DailyRewards.availableReward == 1
expect DailyRewards.lastReward == 0
expect storestr.UnlockAllWeapons == "True"
expect storestr.UnlockAllWeaponsbul == "True"
expect store.gun0 == 1
expect store.gun5 == 1
expect store.gun10 == 1
expect store.bul0 == 1
expect store.bul7 == 1
expect store.bul10 == 1
expect-log "REWARDS: two days away"
