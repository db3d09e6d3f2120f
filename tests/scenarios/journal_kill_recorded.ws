#! args --assets $TESTS/../assets
# Level 1 on the shipped forest: a round into the sky counts as a shot, a head shot on the
# stag held still counts as a hit and its kill goes into the journal with the species, the
# distance from the hunter's spot, the zone and the shots taken so far.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
until gameManager.infoPanel.activeSelf == true within 30
click @UI/infoPanel/Start
wait 1
axis "Mouse Y" 6
frames 20
axis "Mouse Y" 0
frames 1
press Fire1
until @UI/HUD/HitMarker.activeSelf == true within 60
expect @UI/HUD/HitMarker.Text.text == "MISS"
expect store.JournalShots == 1
expect store.JournalHits == 0
expect stored.JournalRecord0 == false

wait 3
set @Stag1_2.Animal_Controller.enabled false
set @Stag1_2.PathFollower.enabled false
frames 1
aim @Stag1_2/Model/Head
frames 30
aim @Stag1_2/Model/Head
frames 2
press Fire1
until @UI/HUD/HitMarker.activeSelf == true within 60
expect @UI/HUD/HitMarker.Text.text == "HEADSHOT"
expect-log "JOURNAL: kill recorded: k1|STAG|1|0|0|0|21.3|HEADSHOT|2|"
expect store.JournalShots == 2
expect store.JournalHits == 1
expect store.JournalKillsSTAG == 1
expect store.JournalLongest == 213
expect storestr.JournalLongestSpecies == "STAG"
expect storestr.JournalSpecies == "STAG"
expect store.JournalRecordCount == 1

# One miss in three shots: the completion is too wasteful for the third star.
autoplay on
until gameManager.LevelCompletePanel.activeSelf == true within 120
autoplay off
expect store.JournalShots == 3
expect store.JournalKillsSTAG == 2
expect gameManager.starsEarned == 2
expect store.Stars1 == 2
