#! args --assets $TESTS/../assets
# A calm stag of level 1 (the kind that never takes the herd's alert) shot in a leg runs: it
# turns from the hunter and runs 25 m straight away at half its run speed (7 -> 3.5), bleeding
# a spot about every metre, then walks about again where it stopped, still slowed. Its
# neighbour, unhurt, keeps walking.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
until gameManager.infoPanel.activeSelf == true within 30
click @UI/infoPanel/Start
wait 1
# Held still for the aim, as a stag stands between steps.
set @Stag1_2.Animal_Controller.enabled false
frames 2
expect @Stag1_2.position.z < 26
aim @Stag1_2/Model/FrontRight 0 -0.6 0
frames 30
aim @Stag1_2/Model/FrontRight 0 -0.6 0
frames 2
press Fire1
until @UI/HUD/HitMarker.Text.text == "LEG WOUNDED" within 60
expect @Stag1_2.DamageManager.hp == 85
expect @Stag1_2.DamageManager.wounded == true
expect @Stag1_2.Animal_Controller.runSpeed == 3.5
set @Stag1_2.Animal_Controller.enabled true

# It runs, away from the hunter.
until @Stag1_2.Animal_Controller.woundedFled > 5 within 10
anim-expect @Stag1_2 isRun == true
anim-expect @Stag1_2 alert == true
anim-expect @STAGB alert == false
until @Stag1_2.Animal_Controller.woundedFled >= 25 within 20
expect @Stag1_2.Animal_Controller.woundedFled < 25.2
expect @Stag1_2.position.z > 45
expect @Stag1_2.BloodTrail.drops >= 20
# Then it walks about again where it stopped, the wound's pace kept.
wait 2
anim-expect @Stag1_2 alert == false
anim-expect @Stag1_2 walk == true
expect @Stag1_2.position.z > 45
expect @Stag1_2.Animal_Controller.walkSpeed == 0.75
expect @Stag1_2.DamageManager.hp == 85
expect gameManager.totalTarget == 2
