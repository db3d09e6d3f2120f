#! args --assets $TESTS/data/versus
# The versus flow: bet, a random wait for an "opponent", the found panel for 5 s, the match
# whose targets are refilled whenever they run out, the result panel with the simulated
# scores (no cash for a win), and the rematch that waits anew.
set MainMenu.currentMode 6
set MainMenu.currentLevel 1
load 3
expect gameManager.betselectionpannel.activeSelf == true
store-set reward 6000
call gameManager.ButtonsArgs "four"
expect store.reward == 1000
expect gameManager.waitingpannel.activeSelf == true
expect TIMERANDOM.timeLeft >= 1.9
until gameManager.foundoppnentpannel.activeSelf == true within 10
expect gameManager.waitingpannel.activeSelf == false
expect gameManager.playerdetailecompleteandfail.activeSelf == true
expect TIMERANDOM.timeLeft <= 5
wait 4.8
expect gameManager.foundoppnentpannel.activeSelf == true
wait 0.3
expect gameManager.foundoppnentpannel.activeSelf == false
expect gameManager.Player.activeSelf == true
expect @Levels/Mode6/Match.activeSelf == true
expect gameManager.loadingPanal.activeSelf == true
expect gameManager.connectingpannel.activeSelf == true
wait 2.1
expect gameManager.loadingPanal.activeSelf == false
# Every target gone: the tally refills through the spawner instead of completing.
destroy @Animals/Group1/STAGB
destroy @Animals/Group1/Deer1_1
destroy @Animals/Group1/Deer1_2
destroy @Levels/Mode6/Match/LION
destroy @Levels/Mode6/Match/STAG
frames 2
expect tag.Enemy == 1
expect @BEAR.position.z == 40
expect gameManager.animalfindmultiplayer.name == "BEAR"
expect @UI/VersusSpecies/Versus1.activeSelf == true
# A new target is no kill: no kill line comes with it.
expect @UI/KillPanels/Kill1.activeSelf == false
wait 1
expect gameManager.LevelCompletePanel.activeSelf == false
expect gameManager.ismultiplayercomplete.activeSelf == false
# The match ends (the last-target shot completes it): the result panel, the drawn scores.
call gameManager.LevelComplete
wait 0.6
expect gameManager.ismultiplayercomplete.activeSelf == true
expect gameManager.connectingpannel.activeSelf == true
expect gameManager.playerdetailecompleteandfail.activeSelf == true
expect gameManager.HUD.activeSelf == false
expect Randomscore.timeLeftscoreearncom >= 1200
expect Randomscore.timeLeftscoreearncom <= 1500
expect Randomscore.timeLeftscoreearnfail >= 700
expect Randomscore.timeLeftscoreearnfail <= 900
set Randomscore.timeLeftscoreearncom 1500
set Randomscore.timeLeftscoreearnfail 700
frames 1
expect @UI/CompletePlayer.Text.text == "1500"
expect @UI/FailOpponent.Text.text == "1500"
expect @UI/CompleteOpponent.Text.text == "700"
expect @UI/FailPlayer.Text.text == "700"
# One winner and one loser picture while the panel shows, not a new one every frame.
frames 30
expect tag.WinPicture == 1
expect tag.LosePicture == 1
# A won match returns the 5000 stake and pays as much again, once.
expect store.reward == 11000
# The rematch: back to the bets; the next wait is a fresh random one, not over at once.
call gameManager.ButtonsArgs "rematch"
expect gameManager.betselectionpannel.activeSelf == true
expect gameManager.connectingpannel.activeSelf == false
call gameManager.ButtonsArgs "one"
expect store.reward == 10900
wait 1.5
expect gameManager.waitingpannel.activeSelf == true
expect gameManager.foundoppnentpannel.activeSelf == false
