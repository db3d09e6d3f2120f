#! args --assets $TESTS/../assets
# A press at the last distant target while the rifle still works its bolt is refused like
# any early press: no slow motion, no camera switched off, the hunt goes on. The press once
# the bolt is back plays the slow-motion shot through to the completion.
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
store-set reward 0
# A shot past the stag, into the hillside: the bolt starts working.
expect FPSInputController.isLast == false
press Fire1
frames 2
expect Gun.gunState == 1
aim @STAGB/Model/Body
frames 1
expect FPSInputController.isLast == true
expect Gun.gunState == 1
press Fire1
frames 3
expect slowMotionBulletImpact.isSloMotionStart == false
expect time.scale == 1
expect @Player/Camera.Camera.enabled == true
expect @Player/RifleCamera.Camera.enabled == true
expect stopCam.instance == none
expect Gun.isrunagain == true
expect gameManager.HUD.activeSelf == true
wait 2
expect time.scale == 1
expect gameManager.totalTarget == 1
expect gameManager.LevelCompletePanel.activeSelf == false

# The bolt is back: the same press now flies the slow-motion shot.
until Gun.gunState == 0 within 5
wait 0.5
aim @STAGB/Model/Body
frames 1
expect FPSInputController.isLast == true
press Fire1
until time.scale == 0.1 within 2
expect @Player/Camera.Camera.enabled == false
expect gameManager.HUD.activeSelf == false
until stopCam.instance != none within 1
expect stopCam.instance.Target.name == "STAGB"
until gameManager.isdeathcam.activeSelf == true within 10
until gameManager.LevelCompletePanel.activeSelf == true within 10
expect time.scale == 1
expect store.reward == 1000
