#! args --assets $TESTS/../assets
# The kill replay on the shipped forest: level 1 played to its complete panel, then REPLAY
# reloads the level and feeds it the recorded input. The replayed kill reaches the same state
# checksum as the hunt's, the impact holds on the x-ray with the struck zone named, and the
# replay ends on the complete panel's reward view having paid and recorded nothing.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
until gameManager.infoPanel.activeSelf == true within 30
# Nothing to replay before a kill.
call gameManager.ButtonsArgs "killreplay"
expect-log "HUNT: REPLAY: no kill of this level has been recorded"
expect replay.phase == "none"
autoplay on
until gameManager.LevelCompletePanel.activeSelf == true within 240
autoplay off
expect replay.available == true
expect replay.phase == "ready"
expect replay.kill != "0000000000000000"
until @UI/LevelCompletePanel/DoubleOffer/NoThanks.active == true within 30
click @UI/LevelCompletePanel/DoubleOffer/NoThanks
frames 1
expect @UI/LevelCompletePanel/RewardView/KillReplay.active == true

# Balances and the journal as the hunt left them, marked: a replay that paid or recorded
# anything would move them.
store-set reward 5000
store-set _Diamonds 40
store-set JournalShots 77
store-set Stars1 1
click @UI/LevelCompletePanel/RewardView/KillReplay
frames 2
expect replay.phase == "fast"
expect @UI/KillReplayView.activeSelf == true
until replay.phase == "shot" within 120
# The impact: the picture holds on the x-ray, game time stands.
until replay.phase == "xray" within 120
expect @UI/KillReplayView/Zone.activeSelf == true
expect @UI/KillReplayView/Zone.Text.text != ""
until replay.phase != "xray" within 30
until replay.phase == "done" within 120
expect replay.replayed == replay.kill
expect @UI/KillReplayView.activeSelf == false
expect gameManager.LevelCompletePanel.activeSelf == true
expect @UI/LevelCompletePanel/RewardView.activeSelf == true
expect @UI/LevelCompletePanel/DoubleOffer.activeSelf == false
expect store.reward == 5000
expect store._Diamonds == 40
expect store.JournalShots == 77
expect store.Stars1 == 1
# The kill can be watched again.
expect replay.available == true
