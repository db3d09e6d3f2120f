#! args --assets $TESTS/../assets
# The last target shot from afar stands still for the long shot (the rifle stops its state
# machine), and still falls on its side under the death camera rather than standing there:
# the bear's torso is 0.9 m wide, so lying its centre is 0.45 m up.
set MainMenu.currentMode 0
set MainMenu.currentLevel 10
set MainMenu.UnlockLevels 10
set MainMenu.currentbullet 0
load 4
frames 2
wait 1
call gameManager.ButtonsArgs "info"
frames 2
# At the heart: the slow-motion film plays for a round that kills.
aim @BEAR/Model/Body 0 0 0.6
frames 1
expect FPSInputController.isLast == true
expect @BEAR/Model/Body.position.y == 1.2 ~ 0.01
press Fire1
frames 2
until gameManager.isdeathcam.activeSelf == true within 30
expect Deathcamstart.ins.target == stopCam.instance.Target
wait 1.2
expect stopCam.instance.Target.Animator.enabled == true
expect stopCam.instance.Target.Animator.state == "Dead"
expect @BEAR/Model/Body.position.y == 0.45 ~ 0.05
