#! args --assets $TESTS/../assets
# The herd hears an ordinary shot half a second after it in the campaign: a runner bolts
# along its flee path, the grazer (the fourth stag of level 4) keeps grazing. The last
# target's slow-motion shot alarms nobody: the herd alert stays down to the completion.
set MainMenu.currentMode 0
set MainMenu.currentLevel 4
set MainMenu.UnlockLevels 4
load 4
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
wait 1
expect gameManager.totalTarget == 4
expect Animal_Controller.isAlert == false
aim @Stag4_2/Model/Body
frames 1
press Fire1
frames 1
expect gameManager.ammo == 15
wait 0.4
expect Animal_Controller.isAlert == false
wait 0.2
expect Animal_Controller.isAlert == true
until @Stag4_3.Animal_Controller.isRunning == true within 5
expect @Stag4_3.PathFollower.following == true
expect @Stag4_4.Animal_Controller.isRunning == false
anim-expect @Stag4_4 alert == false

# The last target shot in slow motion, with no shot before it: the herd stays calm through
# the flight and the completion.
set MainMenu.currentLevel 2
set MainMenu.UnlockLevels 2
load 4
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
destroy @Stag2_2
destroy @Stag2_3
until gameManager.totalTarget == 1 within 5
wait 2
expect Animal_Controller.isAlert == false
# At the heart: the slow-motion film plays for a round that kills.
aim @STAGB/Model/Body 0 0 0.4
frames 1
press Fire1
until time.scale == 0.1 within 2
wait 1
expect Animal_Controller.isAlert == false
until gameManager.LevelCompletePanel.activeSelf == true within 20
expect Animal_Controller.isAlert == false
