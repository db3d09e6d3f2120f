#! args --assets $TESTS/../assets
#! stdout g1|1|lost|-|0||
#! stderr GHOST: the stored ghost 'VersusGhost1_0' is ignored: it says 5 kills but its events hold 1
#! stderr GHOST: the stored ghost 'VersusGhost1_1' is ignored: it is not a ghost this version knows (it starts 'g7')
# A stored ghost that does not read is named in the log and ignored: a drawn opponent comes
# instead, with the panels and scores as ever, and nothing else stored is touched. The
# match played then takes the damaged one's place; one of another version stays.
set MainMenu.currentMode 6
set MainMenu.currentLevel 1
load 3
store-set reward 1000
store-set JournalShots 12
store-set-string VersusGhost1_0 "g1|1|won|9000|5|k3000|none"
store-set-string VersusGhost1_1 "g7|something newer"
call gameManager.ButtonsArgs "one"
until gameManager.foundoppnentpannel.activeSelf == true within 10
expect VersusGhostRival.facing == false
expect VersusGhostRival.stored == 0
expect @VersusPanels/foundoppnentpannel/Title.Text.text == "OPPONENT FOUND"
expect @VersusPanels/foundoppnentpannel/Best.activeSelf == false
expect @VersusPanels/playerdetailecompleteandfail/Them.Text.text == "OPPONENT"
until gameManager.loadingPanal.activeSelf == true within 10
until gameManager.loadingPanal.activeSelf == false within 10
frames 2
expect @UI/HUD/GhostLine.active == false
set Randomscore.timeLeftscoreearncom 1620
set VersusMatchClock.timeLeft 0.5
until gameManager.ismultiplayerlevelfail.activeSelf == true within 5
frames 1
expect @VersusPanels/ismultiplayerlevelfail/OpponentScore.Text.text == "1620"
expect store.reward == 900
expect store.JournalShots == 12
print storestr.VersusGhost1_0
# A ghost of another version is left for it.
expect storestr.VersusGhost1_1 == "g7|something newer"
