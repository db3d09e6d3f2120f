#! args --assets $TESTS/../assets
# The other modes in the shipped scenes: the endless arena opens in the savanna with its
# waves wired and its wave panel up once the hunt starts (not over the intro and the brief);
# versus opens on the bets with the match animals.
set MainMenu.currentMode 4
set MainMenu.currentLevel 41
load 5
frames 2
expect gameManager.endlessenv.activeSelf == true
expect gameManager.wavepannel.activeSelf == false
expect gameManager.LevelFailPanel.activeSelf == false
expect @EndlessArena/Waves/Wave0.activeSelf == true
call gameManager.ButtonsArgs "info"
expect gameManager.wavepannel.activeSelf == true

set MainMenu.currentMode 6
set MainMenu.currentLevel 1
load 3
frames 2
expect gameManager.betselectionpannel.activeSelf == true
expect gameManager.LevelFailPanel.activeSelf == false
expect @Levels/Mode6/Match/LION != none

# Level 19 (the stored selected level) puts the hunter on the moving cart at the start.
store-set SelectedLevel 19
set MainMenu.currentMode 0
set MainMenu.currentLevel 19
load 4
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
expect @Player.position.x == 0 ~ 0.01
wait 4
expect @Player.position.x < -1
