#! args --assets $TESTS/../assets
# A shot's damage on the shipped savanna scene (level 3, a herd that flees) with the starting rifle (POWER 25) and bullet
# (DAMAGE 20): a fleeing stag (100 hp), held still, shot in the body takes 45 and lives; a leg
# takes 15 more, reads "LEG WOUNDED", and the stag runs on at half its speed (1.74 -> 0.87) leaving
# a blood spot about every metre; the spots stop at 40.
set MainMenu.currentMode 0
set MainMenu.currentLevel 3
set MainMenu.UnlockLevels 3
load 5
until gameManager.infoPanel.activeSelf == true within 30
click @UI/infoPanel/Start
wait 1
set Animal_Controller.isAlert true
until @Stag3_2.Animal_Controller.isRunning == true within 10
set @Stag3_2.PathFollower.enabled false
frames 1

# The rear of the torso: body.
aim @Stag3_2/Model/Body 0 0 -0.5
frames 30
aim @Stag3_2/Model/Body 0 0 -0.5
frames 2
press Fire1
until @UI/HUD/HitMarker.activeSelf == true within 60
expect @UI/HUD/HitMarker.Text.text == "BODY"
expect @Stag3_2.DamageManager.hp == 55
expect @Stag3_2.DamageManager.wounded == false
expect @Stag3_2.tag == "Enemy"
expect gameManager.totalTarget == 3

# A foreleg: wounded, no kill.
wait 3
aim @Stag3_2/Model/FrontRight 0 -0.6 0
frames 30
aim @Stag3_2/Model/FrontRight 0 -0.6 0
frames 2
press Fire1
until @UI/HUD/HitMarker.Text.text == "LEG WOUNDED" within 60
expect @Stag3_2.DamageManager.hp == 40
expect @Stag3_2.DamageManager.wounded == true
expect @Stag3_2.BloodTrail.drops == 1
expect @Stag3_2.Animal_Controller.runSpeed < 0.871
expect @Stag3_2.Animal_Controller.runSpeed > 0.869
expect @Stag3_2.PathFollower.speed < 0.871
expect @Stag3_2.PathFollower.speed > 0.869
expect gameManager.totalTarget == 3

# Let go, it flees on along its path and bleeds.
set @Stag3_2.PathFollower.enabled true
wait 6
expect @Stag3_2.BloodTrail.drops > 3
expect @BloodDrop.activeSelf == true
until @Stag3_2.BloodTrail.drops == 40 within 90
wait 3
expect @Stag3_2.BloodTrail.drops == 40
