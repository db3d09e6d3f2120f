#! args --assets $TESTS/data/bullettime
# The slow-motion test switch: left at its defaults (on, forcing true) the game is pushed
# into slow motion on every frame; switched off, as the hunting scenes have it, slow
# motion comes only with the last-target shot.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
frames 2
expect time.scale == 1

set @Player.slowMotionBulletImpact.slowMotionTestOn true
set @Player.slowMotionBulletImpact.slowMotionTest true
frames 1
expect time.scale == 0.1
expect time.fixed == 0.0075 ~ 0.0000001
# Whatever else resets the time, the next frame forces it back.
set time.scale 1
set time.fixed 0.02
frames 1
expect time.scale == 0.1
frames 30
expect time.scale == 0.1

# The switch on with a false value holds slow motion off, even against a request.
set @Player.slowMotionBulletImpact.slowMotionTest false
set time.scale 1
set slowMotionBulletImpact.isSloMotionStart true
frames 1
expect time.scale == 1
expect slowMotionBulletImpact.isSloMotionStart == false

# Off: a request slows the game once and is used up; a later reset stays.
set @Player.slowMotionBulletImpact.slowMotionTestOn false
frames 5
expect time.scale == 1
set slowMotionBulletImpact.isSloMotionStart true
frames 1
expect time.scale == 0.1
expect slowMotionBulletImpact.isSloMotionStart == false
set time.scale 1
frames 5
expect time.scale == 1
