#! args --assets $TESTS/../assets
# A stored ghost of the versus level is the opponent: the found panel names it with its best
# time, its kills rise beside the player's by the match clock at the recorded times, and
# when its finish comes before the player's winning shot the ghost wins; the stake is lost
# as against any opponent, and the fail panel shows the two real scores.
set MainMenu.currentMode 6
set MainMenu.currentLevel 1
load 3
store-set reward 1000
store-set-string VersusGhost1_0 "g1|1|won|9000|2|h3000,k3000,h5000,k6000|none"
call gameManager.ButtonsArgs "one"
expect store.reward == 900
until gameManager.foundoppnentpannel.activeSelf == true within 10
expect @VersusPanels/foundoppnentpannel/Title.Text.text == "YOUR GHOST"
expect @VersusPanels/foundoppnentpannel/Best.Text.text == "BEST TIME 00:09"
expect @VersusPanels/foundoppnentpannel/Best.activeSelf == true
expect @VersusPanels/playerdetailecompleteandfail/Them.Text.text == "GHOST"
expect VersusGhostRival.facing == true
expect VersusGhostRival.ghostFinish == 9
expect VersusGhostRival.stored == 1
expect-log "GHOST: versus level 1 against the player's ghost (finished at 00:09, 2 kills)"
until gameManager.loadingPanal.activeSelf == true within 10
until gameManager.loadingPanal.activeSelf == false within 10
frames 2
expect @UI/HUD/GhostLine.active == true
expect @UI/HUD/GhostLine.Text.text == "GHOST 0 / YOU 0"
set VersusMatchClock.timeLeft 147.2
frames 2
expect VersusGhostRival.ghostKills == 0
set VersusMatchClock.timeLeft 146.9
frames 2
expect VersusGhostRival.ghostKills == 1
expect @UI/HUD/GhostLine.Text.text == "GHOST 1 / YOU 0"
set VersusMatchClock.timeLeft 144.1
frames 2
expect VersusGhostRival.ghostKills == 1
set VersusMatchClock.timeLeft 143.9
frames 2
expect VersusGhostRival.ghostKills == 2
expect @UI/HUD/GhostLine.Text.text == "GHOST 2 / YOU 0"
expect gameManager.ismultiplayerlevelfail.activeSelf == false
set VersusMatchClock.timeLeft 141.1
frames 2
expect gameManager.ismultiplayerlevelfail.activeSelf == false
set VersusMatchClock.timeLeft 140.95
frames 2
expect gameManager.ismultiplayerlevelfail.activeSelf == true
expect gameManager.ismultiplayercomplete.activeSelf == false
expect-log "GHOST: the ghost finished at 00:09, before the player's winning shot"
expect gameManager.versusLossText.text == "YOU LOST YOUR 100 $ STAKE"
expect store.reward == 900
expect @VersusPanels/ismultiplayerlevelfail/PlayerScore.Text.text == "0 DOWN"
expect @VersusPanels/ismultiplayerlevelfail/OpponentScore.Text.text == "2 DOWN"
expect @UI/HUD/GhostLine.active == false
# The lost match is kept too, behind the faster ghost.
frames 1
expect storestr.VersusGhost1_0 == "g1|1|won|9000|2|h3000,k3000,h5000,k6000|none"
expect stored.VersusGhost1_1 == true
wait 2
expect store.reward == 900
