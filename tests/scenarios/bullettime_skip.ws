#! args --assets $TESTS/data/bullettime
# The bullet-camera skip during the slow-motion flight hands over to the death camera at
# once, at normal speed, and the level still completes.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
frames 2
set MainMenu.currentbullet 1
destroy @Stag1
until gameManager.totalTarget == 1 within 5
wait 3
aim @Deer1_1/Model/Body
frames 1
expect FPSInputController.isLast == true
press Fire1
frames 2
until time.scale == 0.1 within 2
expect gameManager.isdeathcam.activeSelf == false
call gameManager.isactionwa
expect gameManager.isdeathcam.activeSelf == true
expect Deathcamstart.ins.target == @Deer1_1
expect time.scale == 1
expect time.fixed == 0.045 ~ 0.0000001
expect gameManager.isslowmotionfalse.activeSelf == false
until gameManager.LevelCompletePanel.activeSelf == true within 10
expect time.scale == 1
