#! args --assets $TESTS/../assets
# Every shot tells the player what it did, on the shipped forest scene: a round into the sky
# reads "MISS" with no score lines; a head hit reads "HEADSHOT" beside the crosshair with its
# labelled score lines, and the kill brings up "STAG DOWN". Each goes again after 1.5 s of
# real time (bullet time does not hold it up), and a panel over the view hides it at once.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
until gameManager.infoPanel.activeSelf == true within 30
click @UI/infoPanel/Start
wait 1
expect @UI/HUD/HitMarker.activeSelf == false
expect @UI/KillPanels/Kill0.activeSelf == false

# Up into the sky.
axis "Mouse Y" 6
frames 20
axis "Mouse Y" 0
frames 1
press Fire1
until @UI/HUD/HitMarker.activeSelf == true within 60
expect @UI/HUD/HitMarker.Text.text == "MISS"
expect @UI/HUD/HitFeedback.activeSelf == false
expect gameManager.totalTarget == 2
wait-real 1.7
expect @UI/HUD/HitMarker.activeSelf == false

# The second stag, held still, shot in the head (aimed again once the view has come back
# down from the sky).
wait 3
set @Stag1_2.Animal_Controller.enabled false
set @Stag1_2.PathFollower.enabled false
frames 1
aim @Stag1_2/Model/Head
frames 30
aim @Stag1_2/Model/Head
frames 2
press Fire1
until @UI/HUD/HitMarker.activeSelf == true within 60
expect @UI/HUD/HitMarker.Text.text == "HEADSHOT"
expect @UI/HUD/HitFeedback.activeSelf == true
expect gameManager.pointsonhit.text == "SCORE 99.99"
expect gameManager.isheadtexta.text == "CASH +100"
expect gameManager.islungstext.text == ""
expect gameManager.ACUU.text == "ACCURACY 100%"
expect @UI/KillPanels/Kill0.activeSelf == true
expect @UI/KillPanels/Kill0.Text.text == "STAG DOWN"
wait-real 1
expect @UI/HUD/HitMarker.activeSelf == true
expect @UI/KillPanels/Kill0.activeSelf == true
wait-real 0.7
expect @UI/HUD/HitMarker.activeSelf == false
expect @UI/HUD/HitFeedback.activeSelf == false
expect @UI/KillPanels/Kill0.activeSelf == false

# A kill line up when the hunt is paused goes at once.
set @UI/KillPanels/Kill0.active true
frames 1
call gameManager.ButtonsArgs "pause"
frames 1
expect @UI/KillPanels/Kill0.activeSelf == false
