#! args --assets $TESTS/../assets
#! screens 1280 720, 2400 1080, 1024 768
# A long-played journal (every species, every level, big numbers) fits the JOURNAL panel at a
# wide phone, a squarish tablet and 1280 x 720: no text crosses another or leaves the screen;
# nor do the main panel's stars total and the level buttons with their stars.
store-set-string JournalSpecies "STAG,LION,ELEPHANT,CROCODILE,WOLF,MOOSE,BEAR,BABY DEER,TRICERATOPS,WHITE PUMA,BLACK PUMA,ZEBRA,RHINO,LIONESS"
store-set "JournalKillsSTAG" 99999
store-set "JournalKillsLION" 99999
store-set "JournalKillsELEPHANT" 99999
store-set "JournalKillsCROCODILE" 99999
store-set "JournalKillsWOLF" 99999
store-set "JournalKillsMOOSE" 99999
store-set "JournalKillsBEAR" 99999
store-set "JournalKillsBABY DEER" 99999
store-set "JournalKillsTRICERATOPS" 99999
store-set "JournalKillsWHITE PUMA" 99999
store-set "JournalKillsBLACK PUMA" 99999
store-set "JournalKillsZEBRA" 99999
store-set "JournalKillsRHINO" 99999
store-set "JournalKillsLIONESS" 99999
store-set JournalShots 999999
store-set JournalHits 888888
store-set JournalLongest 99999
store-set-string JournalLongestSpecies "TRICERATOPS"
store-set JournalBestScore1 99999
store-set JournalBestTime1 3599
store-set Stars1 3
store-set JournalBestScore2 99999
store-set JournalBestTime2 3599
store-set Stars2 3
store-set JournalBestScore3 99999
store-set JournalBestTime3 3599
store-set Stars3 3
store-set JournalBestScore4 99999
store-set JournalBestTime4 3599
store-set Stars4 3
store-set JournalBestScore5 99999
store-set JournalBestTime5 3599
store-set Stars5 3
store-set JournalBestScore6 99999
store-set JournalBestTime6 3599
store-set Stars6 3
store-set JournalBestScore7 99999
store-set JournalBestTime7 3599
store-set Stars7 3
store-set JournalBestScore8 99999
store-set JournalBestTime8 3599
store-set Stars8 3
store-set JournalBestScore9 99999
store-set JournalBestTime9 3599
store-set Stars9 3
store-set JournalBestScore10 99999
store-set JournalBestTime10 3599
store-set Stars10 3
store-set JournalBestScore11 99999
store-set JournalBestTime11 3599
store-set Stars11 3
store-set JournalBestScore12 99999
store-set JournalBestTime12 3599
store-set Stars12 3
store-set JournalBestScore13 99999
store-set JournalBestTime13 3599
store-set Stars13 3
store-set JournalBestScore14 99999
store-set JournalBestTime14 3599
store-set Stars14 3
store-set JournalBestScore15 99999
store-set JournalBestTime15 3599
store-set Stars15 3
store-set JournalBestScore16 99999
store-set JournalBestTime16 3599
store-set Stars16 3
store-set JournalBestScore17 99999
store-set JournalBestTime17 3599
store-set Stars17 3
store-set JournalBestScore18 99999
store-set JournalBestTime18 3599
store-set Stars18 3
store-set JournalBestScore19 99999
store-set JournalBestTime19 3599
store-set Stars19 3
store-set JournalBestScore20 99999
store-set JournalBestTime20 3599
store-set Stars20 3
store-set JournalBestScore21 99999
store-set JournalBestTime21 3599
store-set Stars21 3
store-set JournalBestScore22 99999
store-set JournalBestTime22 3599
store-set Stars22 3
store-set JournalBestScore23 99999
store-set JournalBestTime23 3599
store-set Stars23 3
store-set JournalBestScore24 99999
store-set JournalBestTime24 3599
store-set Stars24 3
store-set JournalBestScore25 99999
store-set JournalBestTime25 3599
store-set Stars25 3
store-set JournalBestScore26 99999
store-set JournalBestTime26 3599
store-set Stars26 3
store-set JournalBestScore27 99999
store-set JournalBestTime27 3599
store-set Stars27 3
store-set JournalBestScore28 99999
store-set JournalBestTime28 3599
store-set Stars28 3
store-set JournalBestScore29 99999
store-set JournalBestTime29 3599
store-set Stars29 3
store-set JournalBestScore30 99999
store-set JournalBestTime30 3599
store-set Stars30 3
store-set JournalBestScore31 99999
store-set JournalBestTime31 3599
store-set Stars31 3
store-set JournalBestScore32 99999
store-set JournalBestTime32 3599
store-set Stars32 3
store-set JournalBestScore33 99999
store-set JournalBestTime33 3599
store-set Stars33 3
store-set JournalBestScore34 99999
store-set JournalBestTime34 3599
store-set Stars34 3
store-set JournalBestScore35 99999
store-set JournalBestTime35 3599
store-set Stars35 3
store-set JournalBestScore36 99999
store-set JournalBestTime36 3599
store-set Stars36 3
store-set JournalBestScore37 99999
store-set JournalBestTime37 3599
store-set Stars37 3
store-set JournalBestScore38 99999
store-set JournalBestTime38 3599
store-set Stars38 3
store-set JournalBestScore39 99999
store-set JournalBestTime39 3599
store-set Stars39 3
store-set JournalBestScore40 99999
store-set JournalBestTime40 3599
store-set Stars40 3
store-set levelsUnlock 40
load 2
click @DailyRewardsPanel/Window/Close
expect @Canvas/MainPanel/StarsTotal.Text.text == "STARS 120 / 120"
# The title's shadow sits under it on purpose.
expect ui.overlaps == "Canvas/MainPanel/TitleShadow & Canvas/MainPanel/Title"
expect ui.offscreen == ""
click @Canvas/MainPanel/Journal
expect @Canvas/JournalPanel/Kills/Species.Text.text != "NO KILLS YET"
expect @Canvas/JournalPanel/Levels/Levels2.Text.text != ""
expect ui.overlaps == ""
expect ui.offscreen == ""
click @Canvas/JournalPanel/Back
set @Canvas/MainPanel.active false
set @Canvas/LevelPanel.active true
expect @Canvas/LevelPanel/Page1/Level5/Stars/Star3/On.activeSelf == true
expect ui.overlaps == ""
expect ui.offscreen == ""
