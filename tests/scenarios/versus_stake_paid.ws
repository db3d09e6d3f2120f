#! args --assets $TESTS/../assets
# A versus stake on the shipped scenes: a won match returns the stake and pays as much
# again, a lost one keeps it; each result panel says what was won or lost, and one match
# is settled once.
set MainMenu.currentMode 6
set MainMenu.currentLevel 1
load 3
store-set reward 3000
call gameManager.ButtonsArgs "Two"
expect store.reward == 2500
until gameManager.loadingPanal.activeSelf == true within 20
until gameManager.loadingPanal.activeSelf == false within 10
call gameManager.LevelComplete
until gameManager.ismultiplayercomplete.activeSelf == true within 5
expect store.reward == 3500
expect gameManager.versusWinText.text == "YOU WON 500 $  (STAKE 500 $ BACK)"
wait 2
expect store.reward == 3500
# The clock running out after the win changes nothing.
set VersusMatchClock.timeLeft 0.1
wait 1
expect gameManager.ismultiplayerlevelfail.activeSelf == false
expect store.reward == 3500

# A lost match: the stake stays lost. The rifle fires again in the new match, although the
# last one ended on its slow-motion shot.
set Gun.ins.isrunagain false
call gameManager.ButtonsArgs "rematch"
call gameManager.ButtonsArgs "three"
expect store.reward == 2500
until gameManager.loadingPanal.activeSelf == true within 20
expect Gun.ins.isrunagain == true
until gameManager.loadingPanal.activeSelf == false within 10
set VersusMatchClock.timeLeft 0.5
until gameManager.ismultiplayerlevelfail.activeSelf == true within 5
expect gameManager.versusLossText.text == "YOU LOST YOUR 1000 $ STAKE"
expect store.reward == 2500
