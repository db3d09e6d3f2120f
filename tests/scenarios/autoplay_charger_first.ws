#! args --assets $TESTS/../assets
# The autoplayer shoots a charging predator near the hunter before the one its view rests
# on: level 9's wolves alerted, one straight ahead at 30 m, one off to the side at 23 m.
set MainMenu.currentMode 0
set MainMenu.currentLevel 9
set MainMenu.UnlockLevels 9
load 4
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
axis "Mouse Y" 3
frames 10
axis "Mouse Y" 0
wait 3
press Fire1
wait 2
set @Wolf9_2.position.x 0
set @Wolf9_2.position.z 30
set @Wolf9_3.position.x -16
set @Wolf9_3.position.z 16
aim @Wolf9_2/Model/Body
frames 1
autoplay on
until @Wolf9_3.tag == "DeadEnemy" within 30
expect @Wolf9_2.tag == "Enemy"
