#! args --assets $TESTS/data/rewards
# The energy counter: seeded once, refills one point at a time up to 9 and never above.
load "Start Menu"
expect store.energy == 15
expect store.gold == 10
expect store.cash == 500
store-set energy 8
set spinReward.energyTime 0.5
wait 0.4
expect store.energy == 8
expect spinReward.isEnergyTime == true
wait 0.15
expect store.energy == 9
frames 1
expect spinReward.isEnergyTime == false
set time.scale 20
wait 300
expect store.energy == 9
store-set energy 15
wait 300
expect store.energy == 15
set time.scale 1
# From 7, two points take two waits of 120 s.
store-set energy 7
set spinReward.energyTime 0
set time.scale 20
wait 119
expect store.energy == 8
wait 2
expect store.energy == 9
expect store.energyTimer == 120
