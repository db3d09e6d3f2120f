#! args --assets $TESTS/../assets
# Level 1 completed fast and with every shot a hit earns three stars: the brief states what
# they ask, the complete panel says what was earned, and back in the menu the main panel's
# total, the level button's marks and the JOURNAL panel show it.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
until gameManager.infoPanel.activeSelf == true within 30
expect @UI/infoPanel/Stars.Text.text == "2 STARS: 50% HITS IN 1:50    3 STARS: 80% HITS IN 0:55"
click @UI/infoPanel/Start
wait 1
# Both stags held still, and one round each: a headshot, then the heart (both kill at once).
set @STAGB.Animal_Controller.enabled false
set @STAGB.PathFollower.enabled false
set @Stag1_2.Animal_Controller.enabled false
set @Stag1_2.PathFollower.enabled false
frames 1
aim @Stag1_2/Model/Head
frames 30
aim @Stag1_2/Model/Head
frames 2
press Fire1
until store.JournalRecordCount == 1 within 60
wait 3
aim @STAGB/Model/Body 0 0 0.7
frames 30
aim @STAGB/Model/Body 0 0 0.7
frames 2
press Fire1
# The last shot's slow motion runs in game time, so the wait is game time too.
wait 25
expect gameManager.LevelCompletePanel.activeSelf == true
expect store.JournalShots == 2
expect store.JournalHits == 2
expect store.JournalHits == 2
expect gameManager.starsEarned == 3
expect store.Stars1 == 3
expect store.JournalBestTime1 == 11
expect @UI/LevelCompletePanel/RewardView/StarsText.Text.text == "STARS 3 / 3"

load 2
expect @Canvas/MainPanel/StarsTotal.Text.text == "STARS 3 / 120"
set @Canvas/MainPanel.active false
set @Canvas/LevelPanel.active true
expect @Canvas/LevelPanel/Page1/Level1/Stars/Star1/On.activeSelf == true
expect @Canvas/LevelPanel/Page1/Level1/Stars/Star3/On.activeSelf == true
expect @Canvas/LevelPanel/Page1/Level2/Stars/Star1/On.activeSelf == false
set @Canvas/LevelPanel.active false
set @Canvas/MainPanel.active true
click @Canvas/MainPanel/Journal
expect @Canvas/JournalPanel.activeSelf == true
expect @Canvas/MainPanel.activeSelf == false
expect @Canvas/JournalPanel/Kills/Species.Text.text == "STAG  2"
expect @Canvas/JournalPanel/Records/Lines.Text.text == "LONGEST SHOT  27.0 M\n  STAG\nACCURACY  100%\n  2 HITS IN 2 SHOTS\nKILLS  2\nSTARS  3 / 120\nBEST SCORES\n  LEVEL 1  170"
expect @Canvas/JournalPanel/Levels/Levels1.Text.text == "LEVEL 1  3/3  0:11  170"
expect @Canvas/JournalPanel/Levels/Levels2.Text.text == ""
click @Canvas/JournalPanel/Back
expect @Canvas/JournalPanel.activeSelf == false
expect @Canvas/MainPanel.activeSelf == true
