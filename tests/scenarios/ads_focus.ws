#! args --assets $TESTS/data/flow
# Out of focus the game stands still and its sounds hold; back in focus both resume as
# they were. A source the game had paused stays paused, a paused level stays paused.
memory 768
set MainMenu.currentLevel 1
load 0
load 3
expect @Music.AudioSource.isPlaying == true
call @Held.AudioSource.Pause
set time.scale 0.5
focus lost
expect time.scale == 0
expect GoogleAdsNewHunting._last_time_scale == 0.5
expect @Music.AudioSource.isPlaying == false
focus gained
expect time.scale == 0.5
expect @Music.AudioSource.isPlaying == true
expect @Held.AudioSource.isPlaying == false
expect AdSdk.showing == ""

set time.scale 0
focus lost
expect time.scale == 0
focus gained
expect time.scale == 0
