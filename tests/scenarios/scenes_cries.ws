# Animals carry their species' death cry (the death camera plays the last target's); the
# civilian screams when the hunter's bullet strikes him, and the level fails.
set MainMenu.currentLevel 12
load 3
call gameManager.ButtonsArgs "info"
expect @WOLF.AudioSource.clip == "death_wolf"
expect @GrazingStag12_1.AudioSource.clip == "death_deer"
expect @Civilian.AudioSource.clip == "civilian_scream"
expect @Civilian.AudioSource.isPlaying == false
wait 1
aim @Civilian
press Fire1
until @Civilian.AudioSource.isPlaying == true within 5
until gameManager.LevelFailPanel.active == true within 10
