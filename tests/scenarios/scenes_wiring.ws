#! args --assets $TESTS/../assets
# The three hunting scenes as shipped: each opens its level on the firing spot with the
# intro, and its buttons reach the hunting controller.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
load 3
expect scene.name == "Hunt Forest"
expect gameManager.totalTarget == 2
expect gameManager.POSITIONS.name == "Spots"
expect @Player.position.x == 0 ~ 0.01
expect @Player.position.z == 0 ~ 0.01
expect gameManager.animalsnameintroCOMPLETE.text == "JUNGLE MOUNTAIN STAG"
expect gameManager.LevelFailPanel.activeSelf == false
expect gameManager.HUD.activeSelf == false
until gameManager.infoPanel.activeSelf == true within 20
expect gameManager.infoTargetText.text == "2"
click @UI/infoPanel/Start
expect gameManager.HUD.activeSelf == true
expect gameManager.Player.activeSelf == true
frames 2
expect destroy.INS == none
expect gameManager.ammoText.text != ""
expect gameManager.TotalTargetText.text != ""
expect @UI/HUD/Fire.TouchButton.buttonName == "Fire1"
expect @UI/HUD/Zoom.TouchButton.buttonName == "Fire2"
expect Gun.ins.zoomDelt.name == "ScopeSlider"
expect slowMotionBulletImpact.ins.slowMotionTestOn == false

# Pause and resume through the scene's own buttons.
click @UI/HUD/Pause
expect gameManager.LevelPausePanel.activeSelf == true
expect gameManager.HUD.activeSelf == false
click @UI/LevelPausePanel/Resume
expect gameManager.LevelPausePanel.activeSelf == false
expect gameManager.HUD.activeSelf == true

# The scope slider drives the rifle's zoom: above 0 the scope is up.
set @UI/HUD/ScopeSlider.Slider.value 2
frames 2
expect Gun.ins.Zooming == true
set @UI/HUD/ScopeSlider.Slider.value 0
frames 2
expect Gun.ins.Zooming == false

set MainMenu.currentLevel 2
load 4
expect scene.name == "Hunt Highlands"
expect gameManager.totalTarget == 3
expect gameManager.LevelFailPanel.activeSelf == false
expect @EnvironmentHighlands != none

set MainMenu.currentLevel 3
load 5
expect scene.name == "Hunt Savanna"
expect gameManager.totalTarget == 3
expect gameManager.LevelFailPanel.activeSelf == false
expect @EnvironmentSavanna/WaterHole != none
