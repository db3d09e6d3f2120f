#! args --assets $TESTS/../assets
# The last target's long shot flies in slow motion with the bullet camera, and its round is
# spent like any other: the board and the HUD count one fewer from the press on. With the
# rifle's very last round, the empty rifle brings no revive offer over the film: the level
# completes. Level 2 on the shipped forest, the starting kit (18 rounds).
set MainMenu.currentMode 0
set MainMenu.currentLevel 2
set MainMenu.UnlockLevels 2
load 4
until gameManager.infoPanel.activeSelf == true within 20
# Held broadside (it stands across the view at 38 m) for the aim.
set @STAGB.Animal_Controller.enabled false
click @UI/infoPanel/Start
destroy @Stag2_2
destroy @Stag2_3
until gameManager.totalTarget == 1 within 5
wait 1
expect gameManager.ammo == 18
expect @UI/HUD/ammoText.Text.text == "18"

# The heart: the film.
aim @STAGB/Model/Body 0 0 0.4
frames 30
aim @STAGB/Model/Body 0 0 0.4
frames 2
expect FPSInputController.isLast == true
press Fire1
frames 2
expect @Player/Camera.Camera.enabled == false
expect gameManager.ammo == 17
expect @UI/HUD/ammoText.Text.text == "17"
until time.scale == 0.1 within 2
expect gameManager.ammo == 17
until gameManager.LevelCompletePanel.activeSelf == true within 30
expect gameManager.ammo == 17
expect @UI/HUD/ammoText.Text.text == "17"
expect @STAGB.DamageManager.hp == 0

# Again with one round left: the film spends it, and the empty rifle is no failure.
load 4
until gameManager.infoPanel.activeSelf == true within 20
set @STAGB.Animal_Controller.enabled false
click @UI/infoPanel/Start
destroy @Stag2_2
destroy @Stag2_3
until gameManager.totalTarget == 1 within 5
wait 1
set gameManager.ammo 1
aim @STAGB/Model/Body 0 0 0.4
frames 30
aim @STAGB/Model/Body 0 0 0.4
frames 2
expect FPSInputController.isLast == true
press Fire1
frames 2
expect gameManager.ammo == 0
until time.scale == 0.1 within 2
until gameManager.LevelCompletePanel.activeSelf == true within 30
expect gameManager.ammo == 0
expect @UI/HUD/ammoText.Text.text == "0"
expect gameManager.isfailbeep.activeSelf == false
expect gameManager.revivepannel.activeSelf == false

# On the Wild Track an empty rifle loses at once, but not while its last round is the film's.
set MainMenu.currentMode 5
load 4
until gameManager.infoPanel.activeSelf == true within 20
set @STAGB.Animal_Controller.enabled false
click @UI/infoPanel/Start
destroy @Stag2_2
destroy @Stag2_3
until gameManager.totalTarget == 1 within 5
wait 1
set gameManager.ammo 1
aim @STAGB/Model/Body 0 0 0.4
frames 30
aim @STAGB/Model/Body 0 0 0.4
frames 2
expect FPSInputController.isLast == true
press Fire1
frames 2
expect gameManager.ammo == 0
until gameManager.LevelCompletePanel.activeSelf == true within 30
expect gameManager.LevelFailPanel.activeSelf == false
