#! args --assets $TESTS/data/flow
# Without a required connection the splash leaves after 1 s whatever the network.
net off
load 0
expect @Canvas/NoConnection.activeSelf == false
wait 0.9
expect scene.index == 0
wait 0.2
expect scene.index == 1
