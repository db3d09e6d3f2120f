#! args --assets $TESTS/../assets
# A pause during the last shot's slow-motion flight stands it still (and hides its skip
# control under the panel); resume gives the flight back its tenth, and it plays out to
# the death camera and the completion at normal speed, paid once.
set MainMenu.currentMode 0
set MainMenu.currentLevel 2
set MainMenu.UnlockLevels 2
load 4
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
destroy @Stag2_2
destroy @Stag2_3
until gameManager.totalTarget == 1 within 5
wait 3
# The rifle holder drew bullet 4 on its first frame.
set MainMenu.currentbullet 0
store-set reward 0
# At the heart: the slow-motion film plays for a round that kills.
aim @STAGB/Model/Body 0 0 0.4
frames 1
expect FPSInputController.isLast == true
press Fire1
until time.scale == 0.1 within 2
until @UI/BulletCamSkip/Control.activeSelf == true within 1
call gameManager.ButtonsArgs "pause"
frames 1
expect time.scale == 0
expect time.wanted == 0.1
expect gameManager.LevelPausePanel.activeSelf == true
expect @UI/BulletCamSkip/Control.activeSelf == false
# Headless frames are 1/60 s: the shot 9 s into the level, then a few frames at a tenth.
expect time.game == 9.0516666666667 ~ 0.000001
wait-real 5
expect time.scale == 0
expect time.game == 9.0516666666667 ~ 0.000001
expect gameManager.isdeathcam.activeSelf == false
expect gameManager.LevelCompletePanel.activeSelf == false
call gameManager.ButtonsArgs "resume"
frames 1
expect time.scale == 0.1
expect @UI/BulletCamSkip/Control.activeSelf == true
# The flight keeps the screen: the HUD stays away.
expect gameManager.HUD.activeSelf == false
expect stopCam.instance.Camera.enabled == true
expect @Player/Camera.Camera.enabled == false
until gameManager.isdeathcam.activeSelf == true within 10
expect time.scale == 1
expect @UI/BulletCamSkip/Control.activeSelf == false
until gameManager.LevelCompletePanel.activeSelf == true within 10
expect time.scale == 1
expect store.reward == 1000
# The rig stays in the world, but its flight is over: nothing left to skip.
expect stopCam.instance.handedOver == true
expect BulletCamSkip.skippable == false
wait 5
expect store.reward == 1000
expect time.scale == 1
