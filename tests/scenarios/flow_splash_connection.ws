#! args --assets $TESTS/data/flow_gate
# The configuration requires a connection (the splash scene itself does not): with no
# network the splash holds on its panel; a retry without network checks once more after
# 0.9 s and then waits for the next tap; with the network back a retry leaves after 0.2 s.
net off
set time.scale 0
load 0
expect time.scale == 1
expect testsplash.isLoadingNet == true
expect @Canvas/NoConnection.activeSelf == true
wait 3
expect scene.index == 0
click @Canvas/NoConnection/Retry
wait 1
expect scene.index == 0
expect @Canvas/NoConnection.activeSelf == true
wait 5
expect scene.index == 0
net on
click @Canvas/NoConnection/Retry
expect @Canvas/NoConnection.activeSelf == false
wait 0.1
expect scene.index == 0
wait 0.15
expect scene.index == 1

# The network comes back between a retry and its second check: the check leaves, 1.2 s later.
net off
load 0
click @Canvas/NoConnection/Retry
net on
wait 1
expect @Canvas/NoConnection.activeSelf == false
expect scene.index == 0
wait 1.2
expect scene.index == 1

# Reachable from the start: the splash leaves after 0.8 s.
load 0
expect @Canvas/NoConnection.activeSelf == false
wait 0.7
expect scene.index == 0
wait 0.2
expect scene.index == 1
