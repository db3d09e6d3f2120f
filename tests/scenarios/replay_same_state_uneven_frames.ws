#! args --assets $TESTS/../assets
# The kill replay comes out as the hunt did whatever happened outside the hunt while either ran:
# the hunt played at uneven frame times and left behind a lost focus (the window's, which holds
# the hunt's clock), the replay played at other frame times and losing the focus itself
# midway. The replayed kill reaches the hunt's state checksum and the level's end.
# From the splash to the menu, so the ad manager, which holds the hunt while the window is
# away, is up.
load 0
until scene.index == 2 within 30
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
pace 0.016 0.05 0.021 0.09 0.033 0.1 0.017
load 3
until gameManager.infoPanel.activeSelf == true within 30
autoplay on
wait 4
# The window goes to the background: the hunt stands for these frames, then runs on.
focus lost
frames 40
expect time.scale == 0
focus gained
until gameManager.LevelCompletePanel.activeSelf == true within 240
autoplay off
until @UI/LevelCompletePanel/DoubleOffer/NoThanks.active == true within 30
click @UI/LevelCompletePanel/DoubleOffer/NoThanks
frames 1
expect replay.available == true

pace 0.011 0.07
click @UI/LevelCompletePanel/RewardView/KillReplay
frames 2
expect replay.phase == "fast"
frames 20
# Away midway through the replay: it waits, and plays on when the window is back.
focus lost
expect replay.played > 0
frames 30
focus gained
until replay.phase == "done" within 200
expect replay.replayed == replay.kill
expect gameManager.LevelCompletePanel.activeSelf == true
