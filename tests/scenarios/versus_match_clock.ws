# A versus match against the clock: it runs only while the match is on, shows the time left
# in the HUD, and when it runs out the opponent wins (the fail panel with its scores); the
# rematch's bets set it back to a full match.
set MainMenu.currentMode 6
set MainMenu.currentLevel 1
load 3
store-set reward 1000
expect VersusMatchClock.timeLeft == 150
wait 3
expect VersusMatchClock.timeLeft == 150
call gameManager.ButtonsArgs "one"
until gameManager.foundoppnentpannel.activeSelf == true within 10
expect VersusMatchClock.timeLeft == 150
until gameManager.foundoppnentpannel.activeSelf == false within 10
expect gameManager.loadingPanal.activeSelf == true
until gameManager.loadingPanal.activeSelf == false within 10
wait 1
expect VersusMatchClock.timeLeft < 149.5
expect VersusMatchClock.timeLeft > 148
set VersusMatchClock.timeLeft 2.5
wait 0.6
expect gameManager.timeText.text == "TIME LEFT: 00:02"
expect gameManager.ismultiplayerlevelfail.activeSelf == false
wait 2
expect gameManager.ismultiplayerlevelfail.activeSelf == true
expect gameManager.playerdetailecompleteandfail.activeSelf == true
expect gameManager.ismultiplayercomplete.activeSelf == false
expect gameManager.HUD.activeSelf == false
expect gameManager.Player.activeSelf == false
expect VersusMatchClock.timeLeft == 150
click @VersusPanels/ismultiplayerlevelfail/Rematch
expect gameManager.betselectionpannel.activeSelf == true
wait 1
expect VersusMatchClock.timeLeft == 150
# A winning shot on its way to the result stops the clock: the clock running out meanwhile
# brings no second result.
call gameManager.ButtonsArgs "one"
until gameManager.foundoppnentpannel.activeSelf == true within 10
until gameManager.foundoppnentpannel.activeSelf == false within 10
until gameManager.loadingPanal.activeSelf == false within 10
wait 1
set VersusMatchClock.timeLeft 0.3
call gameManager.LevelComplete
wait 0.8
expect gameManager.ismultiplayercomplete.activeSelf == true
expect gameManager.ismultiplayerlevelfail.activeSelf == false
# The rematch takes the last result away.
click @VersusPanels/ismultiplayercomplete/Rematch
expect gameManager.ismultiplayercomplete.activeSelf == false
expect gameManager.betselectionpannel.activeSelf == true
