#! args --assets $TESTS/data/versus
# The 5000 bet is refused below 5000 stored cash, whatever the menu's cached balance says:
# only the offer panel shows. The country and opponent markers follow "vaule" and "oppoo".
set MainMenu.currentMode 6
set MainMenu.currentLevel 1
load 3
set MainMenu.totalCash 9000
store-set reward 4999
call gameManager.ButtonsArgs "four"
expect store.reward == 4999
expect gameManager.inapppannelbet.activeSelf == true
expect gameManager.betselectionpannel.activeSelf == true
expect gameManager.waitingpannel.activeSelf == false
# Panels kept in templates reach the controller through its static Command.
call gameManager.Command "BETFALSE"
expect gameManager.inapppannelbet.activeSelf == false
# No "vaule" stored: the first country marker.
expect stored.vaule == false
call gameManager.hundleinputdata
expect @UI/Countries/Country0.activeSelf == true
expect @UI/Countries/Country1.activeSelf == false
store-set vaule 10
call gameManager.hundleinputdata
expect @UI/Countries/Country10.activeSelf == true
# Out of range: nothing more is shown.
store-set vaule 11
call gameManager.hundleinputdata
store-set vaule -1
call gameManager.hundleinputdata
expect @UI/Countries/Country9.activeSelf == false
store-set oppoo 3
call gameManager.opponentplayercount
expect @UI/Opponents/Opponent3.activeSelf == true
expect @UI/Opponents/Opponent0.activeSelf == false
# The tally never completes a versus level by itself: the refill comes instead.
destroy @Animals/Group1/STAGB
destroy @Animals/Group1/Deer1_1
destroy @Animals/Group1/Deer1_2
wait 1
expect gameManager.LevelCompletePanel.activeSelf == false
expect gameManager.ismultiplayercomplete.activeSelf == false
expect tag.Enemy >= 1
