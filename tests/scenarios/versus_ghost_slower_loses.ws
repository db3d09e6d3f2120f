#! args --assets $TESTS/../assets
#! stdout g1|1|won|50000|0||
# A ghost slower than the player: the player's winning shot wins the match, paid exactly as
# against a drawn opponent (the stake back and as much again), the complete panel shows the
# ghost's kills at the winning shot, and the faster match becomes the best ghost.
set MainMenu.currentMode 6
set MainMenu.currentLevel 1
load 3
store-set reward 3000
store-set-string VersusGhost1_0 "g1|1|won|140000|3|k20000,k45000,k90000|none"
call gameManager.ButtonsArgs "Two"
expect store.reward == 2500
until gameManager.foundoppnentpannel.activeSelf == true within 10
expect @VersusPanels/foundoppnentpannel/Best.Text.text == "BEST TIME 02:20"
until gameManager.loadingPanal.activeSelf == true within 10
until gameManager.loadingPanal.activeSelf == false within 10
set VersusMatchClock.timeLeft 100
call gameManager.LevelComplete
until gameManager.ismultiplayercomplete.activeSelf == true within 5
expect gameManager.ismultiplayerlevelfail.activeSelf == false
expect store.reward == 3500
expect gameManager.versusWinText.text == "YOU WON 500 $  (STAKE 500 $ BACK)"
expect @VersusPanels/ismultiplayercomplete/PlayerScore.Text.text == "0 DOWN"
expect @VersusPanels/ismultiplayercomplete/OpponentScore.Text.text == "2 DOWN"
frames 1
print storestr.VersusGhost1_0
expect storestr.VersusGhost1_1 == "g1|1|won|140000|3|k20000,k45000,k90000|none"
expect stored.VersusGhostTape1_0 == true
# The ghost's finish passing after the win changes nothing.
wait 2
expect gameManager.ismultiplayerlevelfail.activeSelf == false
expect store.reward == 3500
# The rematch meets the faster ghost.
click @VersusPanels/ismultiplayercomplete/Rematch
call gameManager.ButtonsArgs "one"
until gameManager.foundoppnentpannel.activeSelf == true within 10
expect @VersusPanels/foundoppnentpannel/Best.Text.text == "BEST TIME 00:50"
expect VersusGhostRival.stored == 2
expect VersusGhostRival.ghostTapeFrames > 0
