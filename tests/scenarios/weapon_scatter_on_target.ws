#! args --assets $TESTS/../assets
# A rifle with scatter (the Falcon, rifle 5: up to 1 milliradian either way) puts its rounds
# where the crosshair points: a round at the middle of a stag held still 26 m away and one
# near the top of the other's back both strike the body (62 + 60 a round kills). Its scatter
# was once a world-axis term set against the frame time, up to 3 degrees off, a metre at 26 m.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
set MainMenu.currentGun 5
set MainMenu.currentbullet 5
load 3
until gameManager.infoPanel.activeSelf == true within 30
click @UI/infoPanel/Start
wait 1
expect GunHanddle.CurrentGun.name == "Falcon"
expect GunHanddle.CurrentGun.Spread == 1
set @Stag1_2.Animal_Controller.enabled false
frames 2
aim @Stag1_2/Model/Body
frames 30
aim @Stag1_2/Model/Body
frames 2
press Fire1
until @UI/HUD/HitMarker.activeSelf == true within 5
expect @UI/HUD/HitMarker.Text.text == "BODY"
expect @Stag1_2.DamageManager.hp == 0
# The other stag, 0.1 m under the top of its back: a round a degree off goes over.
set @STAGB.Animal_Controller.enabled false
wait 3
aim @STAGB/Model/Body 0 0.25 -0.3
frames 30
aim @STAGB/Model/Body 0 0.25 -0.3
frames 2
press Fire1
until @UI/HUD/HitMarker.activeSelf == true within 5
expect @UI/HUD/HitMarker.Text.text == "BODY"
expect @STAGB.DamageManager.hp == 0
