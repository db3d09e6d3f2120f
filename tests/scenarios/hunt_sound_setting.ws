#! args --assets $TESTS/data/hunt
# The stored sound setting pauses all audio at the start of a campaign hunt only.
store-set sound 1
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
load 3
expect audio.paused == true
store-set sound 0
load 3
expect audio.paused == false
store-set sound 1
set MainMenu.currentMode 4
load 3
expect audio.paused == false
