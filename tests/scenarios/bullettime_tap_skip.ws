#! args --assets $TESTS/../assets
# The bullet camera's "TAP TO SKIP": shown only while the slow-motion flight is on screen; a
# tap anywhere hands over to the death camera at normal speed, the flight ends there (its
# later events do not slow time again) and the level completes and pays once; a second tap
# does nothing more.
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
expect @UI/BulletCamSkip/Control.activeSelf == false
# Bullet 1's flight ends through its own clip, bullet 0's through a prop's.
set MainMenu.currentbullet 1
store-set reward 0
# At the heart: the slow-motion film plays for a round that kills.
aim @STAGB/Model/Body 0 0 0.4
frames 1
press Fire1
until time.scale == 0.1 within 2
until @UI/BulletCamSkip/Control.activeSelf == true within 1
expect @UI/BulletCamSkip/Control/Hint.Text.text == "TAP TO SKIP"
expect gameManager.isdeathcam.activeSelf == false
pointer 200 600
press Mouse0
frames 2
expect gameManager.isdeathcam.activeSelf == true
expect time.scale == 1
expect time.fixed == 0.045 ~ 0.0000001
expect @UI/BulletCamSkip/Control.activeSelf == false
expect stopCam.instance == none
press Mouse0
frames 2
call BulletCamSkip.Skip
frames 1
expect time.scale == 1
# The flight's deeper slow motion and second hand-over never come.
wait 1.5
expect time.scale == 1
expect gameManager.isslowmotionfalse.activeSelf == false
until gameManager.LevelCompletePanel.activeSelf == true within 5
expect gameManager.isdeathcam.activeSelf == false
expect store.reward == 1000
wait 6
expect store.reward == 1000
expect gameManager.isdeathcam.activeSelf == false
expect time.scale == 1
expect @UI/BulletCamSkip/Control.activeSelf == false
