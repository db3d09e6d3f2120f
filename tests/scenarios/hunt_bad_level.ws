#! args --assets $TESTS/data/hunt
# A level without content, an empty animal group or a content without firing spots: one
# clear log line and the fail panel, never a completion that pays.
set MainMenu.currentMode 0
set MainMenu.currentLevel 10
set MainMenu.UnlockLevels 10
load 5
expect-log "level 10 has no level content"
frames 60
expect gameManager.LevelFailPanel.activeSelf == true
expect gameManager.LevelCompletePanel.activeSelf == false
expect store.reward == 0
set MainMenu.currentLevel 13
load 3
expect-log "level 13 has no targets"
frames 60
expect gameManager.LevelFailPanel.activeSelf == true
expect store.reward == 0
set MainMenu.currentLevel 12
load 3
expect-log "level 12 has no firing spot"
expect gameManager.LevelFailPanel.activeSelf == true
# A level number no list covers.
set MainMenu.currentLevel 77
load 3
expect-log "level 77 has no animal group"
frames 10
expect store.reward == 0
expect store._Diamonds == 0
