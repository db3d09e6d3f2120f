#! args --assets $TESTS/../assets
# The last target's long shot follows the damage rules: a body round that leaves the stag
# alive is an ordinary shot (no film, the view stays the player's, the HUD stays up), a leg
# round wounds it and it is no longer held still; a round at the heart then kills it in slow
# motion and the level completes. Level 2, the starting kit (45 a body shot, 15 a leg).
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

# The rear of the torso: a body round.
aim @STAGB/Model/Body 0 0 -0.5
frames 30
aim @STAGB/Model/Body 0 0 -0.5
frames 2
expect FPSInputController.isLast == true
press Fire1
frames 2
expect slowMotionBulletImpact.isSloMotionStart == false
expect @Player/Camera.Camera.enabled == true
until @UI/HUD/HitMarker.activeSelf == true within 5
expect @UI/HUD/HitMarker.Text.text == "BODY"
expect @STAGB.DamageManager.hp == 55
expect gameManager.totalTarget == 1
expect gameManager.ammo == 17
expect gameManager.HUD.activeSelf == true
# The ordinary shot's action camera gives the view back in real time.
until AS_ActionCamera.InAction == false within 10
until time.scale > 0.999 within 5
wait 3
expect gameManager.LevelCompletePanel.activeSelf == false

# A foreleg: wounded, and let go by the long shot's hold.
aim @STAGB/Model/FrontRight 0 -0.6 0
frames 30
aim @STAGB/Model/FrontRight 0 -0.6 0
frames 2
press Fire1
until @UI/HUD/HitMarker.Text.text == "LEG WOUNDED" within 10
expect @STAGB.DamageManager.hp == 40
expect @STAGB.Animator.enabled == true
expect slowMotionBulletImpact.isSloMotionStart == false
expect gameManager.ammo == 16
wait 3

# The heart: the film, and the level's finish.
aim @STAGB/Model/Body 0 0 0.4
frames 30
aim @STAGB/Model/Body 0 0 0.4
frames 2
press Fire1
frames 2
expect @Player/Camera.Camera.enabled == false
until time.scale == 0.1 within 2
until gameManager.LevelCompletePanel.activeSelf == true within 30
expect @STAGB.DamageManager.hp == 0
