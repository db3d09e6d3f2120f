#! args --assets $TESTS/data/bullettime
# The last distant target shot in bullet time: the listed cameras go off, time slows to a
# tenth and deepens near the target, the flight ends through the second prop (bullet 0),
# the death camera shows the animal, the level completes 2.9 s after the hand-over and time
# is back at scale 1.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
frames 2
# The rifle holder draws a bullet kind on its first frame; this run takes bullet 0.
set MainMenu.currentbullet 0
# The scene sets the test switch off: no slow motion before the shot.
expect @Player.slowMotionBulletImpact.slowMotionTestOn == false
expect time.scale == 1

# An ordinary shot first; the action camera takes the view and gives it back in real time.
aim @Stag1/Model/Body
frames 1
press Fire1
frames 2
until gameManager.totalTarget == 1 within 10
until AS_ActionCamera.InAction == false within 10
until time.scale > 0.999 within 5
wait 3

aim @Deer1_1/Model/Body
frames 1
expect FPSInputController.isLast == true
press Fire1
frames 2
expect @Player/Camera.Camera.enabled == false
expect @Player/RifleCamera.Camera.enabled == false
# The action camera sits the bullet-time shot out.
expect AS_ActionCamera.InAction == false
until time.scale == 0.1 within 2
expect time.fixed == 0.0075 ~ 0.0000001
expect stopCam.instance.Target == @Deer1_1
expect @Deer1_1.DamageManager.hp == 0
expect @Deer1_1.RigidBody.isKinematic == true

# Deeper near the target, with the slow-motion overlay.
until time.scale == 0.008 within 10
expect time.fixed == 0.00006 ~ 0.000000001
expect gameManager.isslowmotionfalse.activeSelf == true
expect Breaks.ins.isexplosio.activeSelf == true
expect breakone.innss.isexplosio.activeSelf == true

# The flight ends: normal speed, the rig stays where it is off the bullet.
until time.scale == 1 within 10
expect time.fixed == 0.045 ~ 0.0000001
expect gameManager.isslowmotionfalse.activeSelf == false
expect @CameraRig/Boom/BulletCam.stopCam.enabled == true
expect gameManager.isdeathcam.activeSelf == false

# Hand-over 0.5 s later: the death camera shows the animal.
until gameManager.isdeathcam.activeSelf == true within 5
expect Deathcamstart.ins.target == @Deer1_1
expect @UI/isdeathcam/DeathCamera.Camera.enabled == true
frames 1
expect @UI/isdeathcam/DeathCamera.position.z < @Deer1_1.position.z
expect time.scale == 1

# The completion 2.9 s of game time after the hand-over.
wait 2.8
expect gameManager.deathcameera.activeSelf == false
wait 0.15
expect gameManager.deathcameera.activeSelf == true
until gameManager.LevelCompletePanel.activeSelf == true within 5
expect time.scale == 1
expect store.reward > 0
