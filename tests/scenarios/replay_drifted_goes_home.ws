#! args --assets $TESTS/../assets
# A replay that cannot reproduce the hunt (here the carried level number changed under it, a
# value the record does not keep, as any state it missed would) never hands over a live hunt
# of a level already paid: it ends in the menu, says so, and has paid nothing.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
until gameManager.infoPanel.activeSelf == true within 30
autoplay on
until gameManager.LevelCompletePanel.activeSelf == true within 240
autoplay off
until @UI/LevelCompletePanel/DoubleOffer/NoThanks.active == true within 30
click @UI/LevelCompletePanel/DoubleOffer/NoThanks
frames 1
store-set reward 5000
set MainMenu.currentLevel 2
click @UI/LevelCompletePanel/RewardView/KillReplay
frames 2
expect replay.phase == "fast"
until scene.index == 2 within 300
expect-log "REPLAY: the replay did not reach the level's end as the hunt did; back to the menu"
expect store.reward == 5000
