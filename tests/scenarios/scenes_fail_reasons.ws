#! args --assets $TESTS/../assets
# On the shipped scenes the fail panel says why the hunt failed: the civilian shot, the
# civilian killed by the attacker, a runner escaped, the health run out, no shots left.
set MainMenu.currentMode 0
set MainMenu.currentLevel 12
set MainMenu.UnlockLevels 12
load 3
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
wait 1
aim @Animals/Group12/Civilian/Model/Body
frames 1
press Fire1
until gameManager.LevelFailPanel.activeSelf == true within 20
expect gameManager.failReasonText.text == "YOU SHOT THE CIVILIAN"
expect gameManager.HUD.activeSelf == false

# Left alone, the wolf reaches the civilian.
load 3
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
until gameManager.LevelFailPanel.activeSelf == true within 60
expect gameManager.failReasonText.text == "THE CIVILIAN WAS KILLED"

# A runner that reaches its exit.
set MainMenu.currentLevel 3
set MainMenu.UnlockLevels 3
load 5
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
# A shot into the air: the herd bolts for the exits.
axis "Mouse Y" 3
frames 10
axis "Mouse Y" 0
wait 3
press Fire1
until gameManager.LevelFailPanel.activeSelf == true within 90
expect gameManager.failReasonText.text == "A TARGET GOT AWAY"

# Health gone: the revive offer, given up.
load 5
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
set gameManager.PLAYERHEALTH.value 0
until gameManager.revivepannel.activeSelf == true within 5
expect gameManager.healthlowtext.activeSelf == true
click @UI/revivepannel/Close
until gameManager.LevelFailPanel.activeSelf == true within 5
expect gameManager.failReasonText.text == "YOUR HEALTH RAN OUT"

# The rifle empty with two targets standing: the revive offer, given up.
load 5
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
set gameManager.ammo 0
until gameManager.revivepannel.activeSelf == true within 5
expect gameManager.BUlletlowtext.activeSelf == true
click @UI/revivepannel/Close
until gameManager.LevelFailPanel.activeSelf == true within 5
expect gameManager.failReasonText.text == "NO SHOTS LEFT"
