#! args --assets $TESTS/../assets
#! stdout g1|1|won|
# A match the autoplayer wins is kept as the level's ghost with its tape; the rematch meets
# it: its first kill comes at the recorded time and it wins at its recorded finish while the
# player stands idle.
set MainMenu.currentMode 6
set MainMenu.currentLevel 1
load 3
store-set reward 1000
call gameManager.ButtonsArgs "one"
until gameManager.foundoppnentpannel.activeSelf == true within 10
expect VersusGhostRival.facing == false
until gameManager.loadingPanal.activeSelf == true within 10
until gameManager.loadingPanal.activeSelf == false within 10
autoplay on
until gameManager.ismultiplayercomplete.activeSelf == true within 180
autoplay off
frames 1
expect store.reward == 1100
print storestr.VersusGhost1_0
expect stored.VersusGhostTape1_0 == true
click @VersusPanels/ismultiplayercomplete/Rematch
call gameManager.ButtonsArgs "one"
until gameManager.foundoppnentpannel.activeSelf == true within 10
expect VersusGhostRival.facing == true
expect VersusGhostRival.ghostTotalKills >= 1
expect VersusGhostRival.ghostFirstKill > 0
expect VersusGhostRival.ghostTapeFrames > 0
until gameManager.loadingPanal.activeSelf == true within 10
until gameManager.loadingPanal.activeSelf == false within 10
frames 1
expect VersusGhostRival.ghostKills == 0
until VersusGhostRival.ghostKills >= 1 within 180
expect VersusGhostRival.elapsed == VersusGhostRival.ghostFirstKill ~ 0.02
until gameManager.ismultiplayerlevelfail.activeSelf == true within 180
expect VersusGhostRival.elapsed == VersusGhostRival.ghostFinish ~ 0.02
expect VersusGhostRival.ghostKills == VersusGhostRival.ghostTotalKills
expect @VersusPanels/ismultiplayerlevelfail/PlayerScore.Text.text == "0 DOWN"
expect store.reward == 1000
