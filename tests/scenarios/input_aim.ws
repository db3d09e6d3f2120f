#! args --assets $TESTS/data/ui
# aim turns the view so that its centre ray passes through the object: the main camera at
# (0, 1, -10) looking at (10, 6, 0) turns 45 degrees right and 19.47 degrees up.
load "Controls"
aim @Target
expect @"Main Camera".eulerAngles.y == 45 ~ 0.01
expect @"Main Camera".eulerAngles.x == 340.5288 ~ 0.01
expect @"Main Camera".position.z == -10
# The touch-control commands are there in the game itself (their effects are unit-tested),
# and both far corners of the screen are on it.
axis "Mouse X" 0.5
hold LeftShift
press Fire1
frames 3
release LeftShift
pointer 0 0
pointer 1280 720
