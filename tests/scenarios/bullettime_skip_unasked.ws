#! args --assets $TESTS/../assets
# The bullet camera's skip comes up by itself: after the one press that fires the last shot,
# with no other input, "TAP TO SKIP" shows over the flight; left alone, it goes once the
# flight hands over to the death camera, does not come back, and the level completes once.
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
set MainMenu.currentbullet 1
store-set reward 0
# At the heart: the slow-motion film plays for a round that kills.
aim @STAGB/Model/Body 0 0 0.4
frames 1
expect @UI/BulletCamSkip/Control.activeSelf == false
expect BulletCamSkip.skippable == false
press Fire1
until time.scale == 0.1 within 2
until @UI/BulletCamSkip/Control.activeSelf == true within 1
expect BulletCamSkip.skippable == true
expect @UI/BulletCamSkip/Control/Hint.Text.text == "TAP TO SKIP"
until gameManager.isdeathcam.activeSelf == true within 20
frames 1
expect @UI/BulletCamSkip/Control.activeSelf == false
expect BulletCamSkip.skippable == false
until gameManager.LevelCompletePanel.activeSelf == true within 15
expect @UI/BulletCamSkip/Control.activeSelf == false
expect store.reward == 1000
wait 3
expect store.reward == 1000
expect @UI/BulletCamSkip/Control.activeSelf == false
