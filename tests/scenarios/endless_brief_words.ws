#! args --assets $TESTS/../assets --screen 2400 1080
# The endless arena's brief says what it is: waves without end, and what each one pays; no
# species is named, since a wave mixes them. Its texts stay clear of each other, the intro's
# skip hint and the arena's banner included.
set MainMenu.currentMode 4
set MainMenu.currentLevel 41
load 3
expect @UI/Species.childCount == 14
expect @UI/Species/Panel0.activeSelf == false
expect @UI/isskiptrue.active == true
expect @UI/wavepannel.activeSelf == false
expect @UI/isskiptrue/Hint.crosses == ""
expect ui.overlaps == ""
until gameManager.infoPanel.activeSelf == true within 30
expect gameManager.animalsnameintroCOMPLETE.text == "ENDLESS ARENA"
expect @UI/infoPanel/TargetsLabel.Text.text == "WAVES"
expect gameManager.infoTargetText.text == "NO END"
expect @UI/infoPanel/RewardLabel.Text.text == "EACH WAVE PAYS"
expect gameManager.infoRewardText.text == "1000 $"
expect ui.overlaps == ""
call gameManager.ButtonsArgs "info"
frames 5
expect @UI/wavepannel.activeSelf == true
expect @UI/Species/Panel0.activeSelf == false
expect ui.overlaps == ""
