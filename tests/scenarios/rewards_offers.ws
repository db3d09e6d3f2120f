#! args --assets $TESTS/data/rewards
# The cash button adds 1000 and reloads the menu's balances; a video offer without a menu
# that could pay it is not shown.
store-set reward 200
store-set _Diamonds 7
load "Start Menu"
click @Rewards/Offers/AddCash
expect store.reward == 1200
expect MainMenu.totalCash == 1200
expect MainMenu.totalDiamonds == 7
# A full purse stays at the balances' cap, never wraps.
store-set reward 999999500
click @Rewards/Offers/AddCash
expect store.reward == 999999999
store-set reward 2147483000
click @Rewards/Offers/AddCash
expect store.reward == 999999999
click @Rewards/Offers/rewardedvideofile
expect-log "REWARDS: no menu with the request flag iswatchbool"
